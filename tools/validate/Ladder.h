// The validator's ladder: what hosts do to a plug-in, one rung at a time.
// Each rung answers pass or fail with the reason; all of them draw their
// random choices from the seed, so a failure replays with the same seed.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "tools/testhost/TestHost.h"

struct LadderOptions {
    std::uint32_t seed = 1;
    int rounds = 1;             // how many times each rung's random part repeats
    double threadSeconds = 0.3; // how long rung 6 runs its two threads
};

struct RungResult {
    enum class Outcome { Pass, Fail, Skip } outcome = Outcome::Pass;
    std::string reason; // for a failure: what broke; for a skip: why

    static RungResult pass() { return {}; }
    static RungResult fail(std::string why) { return {Outcome::Fail, std::move(why)}; }
    static RungResult skip(std::string why) { return {Outcome::Skip, std::move(why)}; }
};

// Everything a rung is given.
struct RungContext {
    TestHost& host;
    const LadderOptions& options;
    std::mt19937& random;
};

RungResult runLifecycleRung(RungContext& context); // 1
RungResult runOpcodeRung(RungContext& context);    // 2
RungResult runStateRung(RungContext& context);     // 3
RungResult runParameterRung(RungContext& context); // 4
RungResult runAudioRung(RungContext& context);     // 5
RungResult runThreadRung(RungContext& context);    // 6
RungResult runRealTimeRung(RungContext& context);  // 7
