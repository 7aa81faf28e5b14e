// The whole command: options in, files out, one line of refusal on error.
#pragma once

#include <ostream>
#include <string>
#include <vector>

class StippleTool {
  public:
    // args excludes the program name. terminal: standard error is a
    // terminal, so a progress bar may be drawn on err. Answers the exit code.
    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool terminal);
};
