// All the files of one run. Before anything is written, every target is
// checked: none may be an input of the run or another output, however the
// paths are spelled. Each file is written beside its target, and the run
// commits all of them or none: every file is finished and flushed first,
// then they are put in place one by one, and a failure on the way takes
// back those already in place.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/stipple/AtomicFile.h"
#include "tools/stipple/FileIdentity.h"

class OutputFiles {
  public:
    // replace: existing targets may be replaced (--force).
    explicit OutputFiles(bool replace) : replace(replace) {}

    // A file this run reads (what: "the input", "the state file"); no output
    // may be it.
    void protect(const FileIdentity& file, const std::string& what);
    // Refuses (ToolError) a target that is a protected file or already an
    // output of this run, an existing target without replace, and a folder
    // that cannot take the temporary file. what names the output in messages.
    AtomicFile& add(const std::string& path, const std::string& what, bool keepIdentical = false);
    // Refuses (ToolError) a path that is a protected file or an output.
    void checkNotTaken(const FileIdentity& file, const std::string& path, const std::string& what) const;
    void commitAll();
    // "wrote PATH" (or "kept PATH, unchanged") for every file, one a line.
    std::string list() const;

  private:
    struct Known {
        FileIdentity identity;
        std::string what;
    };

    bool replace;
    std::vector<Known> inputs;
    std::vector<Known> outputs;
    std::vector<std::unique_ptr<AtomicFile>> files;
};
