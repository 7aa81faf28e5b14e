#include "tools/stipple/StippleTool.h"

#include "host/EffectVersion.h"
#include "tools/stipple/BatchRun.h"
#include "tools/stipple/CommandLine.h"
#include "tools/stipple/DitherRun.h"
#include "tools/stipple/Interruption.h"

namespace {

// The tool comes with the effect it runs, and carries its version.
const std::string toolVersion = std::string("stipple ") + kEffectVersionText + "\n";

int runOne(const CommandLine& line, std::ostream& out, std::ostream& err, bool terminal)
{
    const bool single = line.form == CommandLine::Form::Single;
    DitherRun dither(line, single ? line.inputs[0] : std::string(), single ? line.output : std::string(),
                     terminal ? &err : nullptr);
    std::string summary = dither.run();
    if (line.quiet)
        return 0;
    // Standard output may carry the audio; the summary then goes beside the errors.
    std::ostream& shown = line.output == CommandLine::standardStream ? err : out;
    shown << summary << std::flush;
    if (!shown) {
        err << "stipple: the files are written, but standard output did not take the summary\n";
        return 1;
    }
    return 0;
}

} // namespace

int StippleTool::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     bool terminal)
{
    try {
        CommandLine line = CommandLine::parse(args);
        if (line.help || line.version) {
            out << (line.help ? std::string(CommandLine::usage()) : toolVersion) << std::flush;
            return out ? 0 : 1;
        }
        Interruption interruption;
        if (line.form == CommandLine::Form::Batch)
            return BatchRun::run(line, out, err);
        return runOne(line, out, err, terminal);
    } catch (const Interrupted& interruption) {
        err << "stipple: " << interruption.what() << "\n";
        return interruption.exitStatus();
    } catch (const std::exception& error) {
        // ToolError or DriverError with its one line, or a failure of the C++ library
        // (memory) that still deserves one.
        err << "stipple: " << error.what() << "\n";
    }
    return 1;
}
