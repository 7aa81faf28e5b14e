// A folder that a run makes for its outputs. A run that fails leaves no
// trace, so the folder goes again when the run did not keep it, provided it
// is still empty (rmdir removes nothing else).
#pragma once

#include <string>

class MadeFolder {
  public:
    MadeFolder() = default;
    ~MadeFolder();
    MadeFolder(const MadeFolder&) = delete;
    MadeFolder& operator=(const MadeFolder&) = delete;

    // Makes the folder unless it exists; refuses (ToolError) otherwise.
    void make(const std::string& path);
    // The run wrote into it: it stays.
    void keep() { made.clear(); }

  private:
    std::string made; // the folder this object made and may remove
};
