// stipple-validate: runs the ladder of what hosts do against the effect
// (natively the linked effect, on Windows Stipple.dll beside the program)
// and reports each rung. Exit status 0 when every rung passed, 1 otherwise,
// 2 for a bad command line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/validate/Ladder.h"

namespace {

// Runs a fixed table of checks in order against one shared host, printing a line for each and
// folding the outcomes into the exit status. The command line is parsed first, and a bad one ends
// the run before the host exists. Each check gets the host, the options and a newly seeded
// generator through its context, and a failed one does not stop those after it.
struct Rung {
    const char* name;
    RungResult (*run)(RungContext&);
};

// The position here gives the rung its number, which also goes into its seed: inserting or moving
// an entry changes the random choices of the rungs whose numbers shift.
constexpr Rung kRungs[] = {
    {"open, close and activation", runLifecycleRung},
    {"every opcode with boundary arguments", runOpcodeRung},
    {"saved state", runStateRung},
    {"parameter values and typed texts", runParameterRung},
    {"audio calls", runAudioRung},
    {"two threads", runThreadRung},
    {"real time", runRealTimeRung},
};

void usage()
{
    std::fprintf(stderr,
                 "usage: stipple-validate [--seed N] [--rounds N] [--thread-seconds S]\n"
                 "  --seed N            the random choices (default 1); a failure replays with its seed\n"
                 "  --rounds N          repeat each rung's random part N times (default 1)\n"
                 "  --thread-seconds S  how long the two-thread rung runs (default 0.3)\n");
}

// An option given last without its value falls through to the final else and is refused. On false,
// options may already be partly written.
bool parse(int argc, char** argv, LadderOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        char* end = nullptr;
        if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
            options.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], &end, 10));
        } else if (std::strcmp(argv[i], "--rounds") == 0 && hasValue) {
            options.rounds = static_cast<int>(std::strtol(argv[++i], &end, 10));
            if (options.rounds < 1)
                return false;
        } else if (std::strcmp(argv[i], "--thread-seconds") == 0 && hasValue) {
            options.threadSeconds = std::strtod(argv[++i], &end);
            // Written as a negation so that NaN, which strtod accepts, is refused too.
            if (!(options.threadSeconds > 0.0))
                return false;
        } else {
            return false;
        }
        // The conversion must use up the whole argument: "12x" stops at the x and is refused.
        if (end == nullptr || *end != '\0')
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    LadderOptions options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    std::printf("stipple-validate, seed %u, %d round(s)\n", options.seed, options.rounds);
    TestHost host;
    bool failed = false;
    // With seed 1, rung 4 gets a generator seeded 7919 + 4 = 7923.
    int number = 1;
    for (const Rung& rung : kRungs) {
        // Every rung draws from a stream of its own, so one can be replayed
        // with the same seed whatever the others did.
        std::mt19937 random(options.seed * 7919u + static_cast<std::uint32_t>(number));
        RungContext context{host, options, random};
        const auto start = std::chrono::steady_clock::now();
        const RungResult result = rung.run(context);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        host.clearRequests();
        const char* outcome = result.outcome == RungResult::Outcome::Pass   ? "pass"
                              : result.outcome == RungResult::Outcome::Skip ? "skip"
                                                                            : "FAIL";
        std::printf("rung %d  %-40s %6.2f s  %s%s%s\n", number, rung.name, took.count(), outcome,
                    result.reason.empty() ? "" : ": ", result.reason.c_str());
        // Keeps the finished lines visible if a later rung crashes or hangs.
        std::fflush(stdout);
        // A skipped rung is not a failure, so a run with skips can still exit with 0.
        failed = failed || result.outcome == RungResult::Outcome::Fail;
        ++number;
    }
    // The success text has no conversion, and printf ignores the surplus seed argument.
    std::printf(failed ? "stipple-validate: failed (replay with --seed %u)\n"
                       : "stipple-validate: all rungs passed\n",
                options.seed);
    return failed ? 1 : 0;
}
