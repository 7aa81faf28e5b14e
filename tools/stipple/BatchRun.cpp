/*
 * Runs one dither per input on a small pool of threads and sums the outcomes up in an exit status.
 * The output paths are planned and checked for clashes first, so two inputs bound for the same
 * file are refused before either is processed. The threads then share the read-only plan, an
 * atomic index that hands out files, and atomic tallies. The tallies are read for the folder, the
 * summary and the status only after the last join.
 */
#include "tools/stipple/BatchRun.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "tools/stipple/DitherRun.h"
#include "tools/stipple/FileIdentity.h"
#include "tools/stipple/MadeFolder.h"
#include "tools/stipple/Interruption.h"
#include "tools/stipple/OutputFormat.h"
#include "tools/stipple/OutputNames.h"
#include "tools/stipple/PrintableText.h"
#include "tools/stipple/ToolError.h"

namespace {

struct Planned {
    std::string input;
    std::string output; // empty when the input's name gives no output format
};

std::vector<Planned> plan(const CommandLine& line)
{
    std::vector<Planned> planned;
    for (const std::string& input : line.inputs) {
        std::string extension = OutputFormat::extensionFor(input, line.type);
        std::string output =
            extension.empty() ? std::string() : line.folder + "/" + stemOf(entryOf(input)) + extension;
        // An input without an output format stays in the plan, so that its own turn reports the
        // failure while the others go on.
        planned.push_back({input, output});
    }
    return planned;
}

// Every file each input's run writes, to find two runs that would write the
// same one before any of them starts.
std::vector<std::string> outputsOf(const CommandLine& line, const std::string& output)
{
    std::vector<std::string> paths = {output};
    if (line.report) {
        paths.push_back(reportPathFor(output));
        paths.push_back(plotPathFor(output));
    }
    return paths;
}

// Paths of one input are not compared with each other; the address of its entry in planned tells
// inputs apart, so that vector must not change while this runs. An input named twice has two
// entries and is refused, as are a/mix.wav and b/mix.wav, which share one output name.
void refuseSharedOutputs(const CommandLine& line, const std::vector<Planned>& planned)
{
    struct Owned {
        FileIdentity identity;
        std::string path;
        const std::string* input;
    };
    std::vector<Owned> owned;
    for (const Planned& file : planned) {
        if (file.output.empty())
            continue;
        for (const std::string& path : outputsOf(line, file.output)) {
            FileIdentity identity = FileIdentity::ofPath(path);
            for (const Owned& other : owned)
                if (other.identity.sameAs(identity) && other.input != &file.input)
                    throw ToolError(*other.input + " and " + file.input + " would both be written as " +
                                    path + "; give them apart in two runs");
            owned.push_back({identity, path, &file.input});
        }
    }
}

} // namespace

int BatchRun::run(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    MadeFolder folder;
    folder.make(line.folder);
    const std::vector<Planned> planned = plan(line);
    refuseSharedOutputs(line, planned);

    std::mutex printing;
    std::atomic<std::size_t> next{0};
    std::atomic<int> written{0}, failed{0}, interruptedBy{0};
    auto work = [&] {
        // Each thread takes the next file until none is left or a signal came.
        while (interruptedBy.load() == 0) {
            // The atomic increment gives each index to a single thread. Several threads may push
            // next past the end, hence the test after taking it.
            const std::size_t i = next++;
            if (i >= planned.size())
                break;
            const Planned& file = planned[i];
            std::string lineText;
            bool done = false;
            try {
                if (file.output.empty())
                    throw ToolError(file.input +
                                    ": cannot tell the output format from the name; give --type");
                DitherRun dither(line, file.input, file.output, nullptr);
                dither.run();
                lineText = file.input + " -> " + file.output + ": " +
                           countOf(dither.result().counts.frames, "frame") + ", " +
                           countOf(dither.result().counts.clipped, "sample") + " clipped\n";
                done = true;
            } catch (const Interrupted& interruption) {
                // The other threads see the signal before they take another file; this file counts
                // as failed.
                interruptedBy.store(interruption.signal());
                lineText = "stipple: " + file.input + ": " + interruption.what() + "\n";
            } catch (const std::exception& error) {
                // The input's name goes in front only where the message lacks it.
                std::string reason = error.what();
                lineText =
                    "stipple: " + (reason.find(file.input) == std::string::npos ? file.input + ": " : "") +
                    reason + "\n";
            }
            (done ? written : failed)++;
            // Guards out and err, which all the threads share.
            std::lock_guard<std::mutex> lock(printing);
            if (!done)
                err << lineText;
            else if (!line.quiet)
                out << lineText;
        }
    };
    // hardware_concurrency answers 0 when the count is unknown.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Three files with --jobs 8 give 3 threads: two workers and the caller.
    const std::size_t threads =
        std::min<std::size_t>(planned.size(), line.jobs > 0 ? static_cast<std::size_t>(line.jobs) : cores);
    std::vector<std::thread> workers;
    try {
        for (std::size_t t = 1; t < threads; ++t)
            workers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads than asked for: the ones there are share the files.
    }
    // The caller takes files too, so the batch is worked through even if no worker could be
    // started.
    work();
    for (std::thread& worker : workers)
        worker.join();

    if (written > 0)
        folder.keep();
    // Above 0 only after a signal: 10 planned, 4 written and 1 failed leave 5.
    const std::size_t notStarted = planned.size() - static_cast<std::size_t>(written + failed);
    std::string summary = countOf(planned.size(), "file") + ": " + std::to_string(written) + " written, " +
                          std::to_string(failed) + " failed";
    if (notStarted > 0)
        summary += ", " + std::to_string(notStarted) + " not started";
    if (failed > 0 || notStarted > 0)
        err << "stipple: " << summary << "\n";
    else if (!line.quiet)
        out << summary << "\n";
    // A signal's status takes precedence over the plain failure status 1.
    if (int signal = interruptedBy.load())
        return Interrupted(signal).exitStatus();
    return failed > 0 ? 1 : 0;
}
