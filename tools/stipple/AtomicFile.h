// An output file that appears whole or not at all. It is written to a
// temporary file beside the target (a short name, so that any legal target
// name works) and put in place only when the whole run commits; until then
// the target is untouched, and afterwards the step can be undone.
#pragma once

#include <string>
#include <sys/types.h>

class AtomicFile {
  public:
    // Creates the temporary file in the target's folder. Without replace, an
    // existing target is refused (ToolError) here already; a folder always.
    // keepIdentical: an existing target with exactly the bytes written is
    // left as it is, even without replace (a file that is always the same).
    AtomicFile(std::string target, bool replace, bool keepIdentical = false);
    // Removes the temporary file unless it was put in place.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::string& target() const { return targetPath; }
    const std::string& temporaryPath() const { return tempPath; }
    // The open temporary file; it stays this object's to close.
    int descriptor() const { return fd; }

    // Writes all of data at the temporary file's current position.
    void write(const void* data, std::size_t size);

    // Flushes the temporary file to the disk and closes it; every failure is
    // a refusal (ToolError). After this the file may be installed.
    void finish();
    // Puts the file in place: a replaced target keeps its permission bits,
    // a new one gets what the umask gives. Without replace, a target that
    // appeared meanwhile is refused.
    void install();
    // Takes an installed file back out and restores what was there.
    void undo() noexcept;
    // Once every file of the run is installed: drops the replaced file.
    void settle() noexcept;

    // The target already held these bytes and was left as it was.
    bool unchanged() const { return keptAsItWas; }

  private:
    enum class Installed { No, Created, Exchanged, MovedAside, Kept };

    bool sameAsTarget() const;

    std::string targetPath;
    std::string tempPath;
    std::string asidePath; // the replaced file, while it can still come back
    bool replace;
    bool keepIdentical;
    bool keptAsItWas = false;
    Installed installed = Installed::No;
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
};
