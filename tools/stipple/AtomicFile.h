// An output file that appears whole or not at all: it is written to a
// temporary file beside the target and renamed into place on commit.
#pragma once

#include <string>

class AtomicFile {
  public:
    // Creates the temporary file (mkstemp) in the target's folder. Without
    // replace, an existing target is refused (ToolError) here already.
    AtomicFile(std::string target, bool replace);
    // Removes the temporary file unless it was committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::string& target() const { return targetPath; }
    const std::string& temporaryPath() const { return tempPath; }
    // The open temporary file; it stays this object's to close.
    int descriptor() const { return fd; }

    // Writes all of data at the temporary file's current position.
    void write(const void* data, std::size_t size);

    // Gives the file the usual permissions and renames it onto the target.
    // Without replace, a target that appeared meanwhile is still refused.
    void commit();

  private:
    std::string targetPath;
    std::string tempPath;
    bool replace;
    bool committed = false;
    int fd = -1;
};
