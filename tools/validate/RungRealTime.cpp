// Rung 7: in steady state (calls no longer than the block size announced)
// an audio call allocates nothing, takes no lock and makes no system call,
// whatever parameters and programs changed before it.
#include <unistd.h>

#include <mutex>
#include <vector>

#include "tools/validate/AudioChecks.h"
#include "tools/validate/Instance.h"
#include "tools/validate/Ladder.h"
#include "tools/validate/RealTimeCounter.h"

namespace {

constexpr std::int32_t kBlock = 512;
constexpr int kCalls = 1500;

// The counter must see what it is there to see, or its silence means nothing.
std::string selfTest()
{
    std::mutex mutex;
    startRealTimeCounting();
    {
        std::vector<int> allocated(16);
    }
    RealTimeCounts counts = stopRealTimeCounting();
    if (counts.calls == 0)
        return "the interposer missed an allocation";
    startRealTimeCounting();
    {
        std::lock_guard<std::mutex> lock(mutex);
    }
    counts = stopRealTimeCounting();
    if (counts.calls == 0)
        return "the interposer missed a lock";
    startRealTimeCounting();
    static_cast<void>(write(-1, "", 0));
    counts = stopRealTimeCounting();
    if (counts.calls == 0)
        return "the interposer missed a system call";
    return {};
}

} // namespace

RungResult runRealTimeRung(RungContext& context)
{
    if (!realTimeCountingAvailable())
        return RungResult::skip("calls are counted natively only, and not under a sanitizer");
    const std::string broken = selfTest();
    if (!broken.empty())
        return RungResult::fail(broken);

    Instance effect(context.host);
    if (!effect.opened())
        return RungResult::fail("no effect");
    effect.configure(44100.0f, kBlock);
    std::mt19937& random = context.random;
    Stereo input = hostileInput(random, kBlock);
    Stereo output(kBlock);
    std::uniform_int_distribution<int> change(0, 5), program(0, 3);
    std::uniform_int_distribution<std::int32_t> frames(0, kBlock), parameter(0, 2);
    std::uniform_real_distribution<float> value(-0.2f, 1.2f);
    // The first calls may still be settling: they are not counted.
    for (int k = 0; k < 20; ++k)
        effect.process(input.channels(), output.channels(), kBlock, k % 2 == 0);
    for (int k = 0; k < kCalls * context.options.rounds; ++k) {
        switch (change(random)) {
        case 0:
            effect.set(parameter(random), value(random));
            break;
        case 1:
            effect.dispatch(EffectOpcode::ProgramSelect, 0, program(random));
            break;
        case 2:
            effect.importChunk(effect.exportChunk(true), true);
            break;
        default:
            break;
        }
        const std::int32_t n = frames(random);
        const bool accumulate = change(random) < 2;
        startRealTimeCounting();
        effect.process(input.channels(), output.channels(), n, accumulate);
        const RealTimeCounts counts = stopRealTimeCounting();
        if (counts.calls != 0)
            return RungResult::fail("an audio call of " + std::to_string(n) + " frames made " +
                                    std::to_string(counts.calls) + " counted call(s), the first to " +
                                    counts.first);
    }
    return RungResult::pass();
}
