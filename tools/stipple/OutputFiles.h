// All the files of one run. Each is written beside its target and renamed
// into place only once all of them are complete, so that a refusal on the
// way leaves none of them behind.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/stipple/AtomicFile.h"

class OutputFiles {
  public:
    // replace: existing targets may be replaced (--force).
    explicit OutputFiles(bool replace) : replace(replace) {}

    // Refuses (ToolError) an existing target without replace, or a folder
    // that cannot take the temporary file.
    AtomicFile& add(const std::string& path);
    void commitAll();
    // "wrote PATH" for every file, one a line.
    std::string list() const;

  private:
    bool replace;
    std::vector<std::unique_ptr<AtomicFile>> files;
};
