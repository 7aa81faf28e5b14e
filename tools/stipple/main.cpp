/*
 * Passes the command line and the standard streams to StippleTool::run and exits with its result.
 */
#include <iostream>
#include <unistd.h>

#include "tools/stipple/StippleTool.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return StippleTool::run(args, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}
