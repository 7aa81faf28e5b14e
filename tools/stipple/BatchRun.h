// Several inputs in one command, each written into one folder under its own
// name, a few at a time on threads of their own. Each file is a run of its
// own, all or nothing; one that fails does not stop the others.
#pragma once

#include <ostream>

#include "tools/stipple/CommandLine.h"

class BatchRun {
  public:
    // One line per file (on out when done, on err when it failed) and a
    // summary. Answers the exit status: 0 when every file was written.
    static int run(const CommandLine& line, std::ostream& out, std::ostream& err);
};
