#include "tools/stipple/StippleTool.h"

#include "tools/stipple/CommandLine.h"
#include "tools/stipple/DitherRun.h"
#include "tools/stipple/Interruption.h"

int StippleTool::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     bool terminal)
{
    try {
        CommandLine line = CommandLine::parse(args);
        if (line.help) {
            out << CommandLine::usage();
            return 0;
        }
        Interruption interruption;
        std::string summary = DitherRun(line, err, terminal).run();
        if (!line.quiet)
            out << summary;
        return 0;
    } catch (const std::exception& error) {
        // ToolError with its one line, or a failure of the C++ library
        // (memory) that still deserves one.
        err << "stipple: " << error.what() << "\n";
    }
    return 1;
}
