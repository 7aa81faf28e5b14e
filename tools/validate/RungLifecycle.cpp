// Rung 1: open and close again and again, two instances at once, and
// activation with and without rate and block-size changes between.
#include <cmath>
#include <limits>

#include "core/DitherEffect.h"
#include "tools/validate/AudioChecks.h"
#include "tools/validate/Consistency.h"
#include "tools/validate/Ladder.h"

namespace {

constexpr int kOpenCycles = 50;
constexpr int kActivationSteps = 40;
// Frames in each activation step's call, whatever block size was announced: after a block of 64
// the call is eight times longer.
constexpr std::int32_t kSafeCall = 512;

// Reads the record's fields without calling through them; an empty result means that all of them
// hold.
std::string checkRecord(const EffectRecord& r)
{
    if (r.magic != kRecordMagic)
        return "the record's magic is wrong";
    if (r.dispatchEntry == nullptr || r.processAccumulatingEntry == nullptr ||
        r.processOverwritingEntry == nullptr || r.setParameterEntry == nullptr ||
        r.getParameterEntry == nullptr)
        return "an entry of the record is null";
    if (r.programCount != kDitherProgramCount || r.parameterCount != kParameterCount || r.inputCount != 2 ||
        r.outputCount != 2)
        return "the record's counts are wrong";
    if (r.effectId != DitherEffect::kEffectId || r.object == nullptr)
        return "the record's identifier or object is wrong";
    return {};
}

// Joins the value texts into one string, so that two states compare with a single test. The slash
// keeps neighbours apart: without it "1", "23" and "12", "3" would look the same.
std::string texts(const Instance& effect)
{
    std::string all, fault;
    for (std::int32_t i = 0; i < kParameterCount; ++i)
        all += effect.valueText(i, fault) + "/";
    // valueText leaves fault alone when it succeeds, so one bad text at any index replaces the
    // whole list.
    return fault.empty() ? all : fault;
}

// Sample rates and block sizes hosts announce, sensible and not.
const float kRates[] = {44100.0f, 48000.0f, 96000.0f, 192000.0f, 22050.0f,
                        8000.0f,  11025.5f, 0.0f,     -1.0f,     std::numeric_limits<float>::quiet_NaN(),
                        1.0e9f};
const std::int32_t kBlocks[] = {1, 2, 64, 256, 512, 1000, 1024, 2048, 2049, 4096, 8192, 0, -1};

} // namespace

RungResult runLifecycleRung(RungContext& context)
{
    for (int k = 0; k < kOpenCycles * context.options.rounds; ++k) {
        // Closed at the end of each pass, before the next open.
        Instance effect(context.host);
        if (!effect.opened())
            return RungResult::fail("open number " + std::to_string(k + 1) + " made no effect");
        const std::string fault = checkRecord(*effect.effect());
        if (!fault.empty())
            return RungResult::fail(fault);
    }

    {
        // Two at once: what one is told leaves the other alone.
        Instance a(context.host), b(context.host);
        if (!a.opened() || !b.opened())
            return RungResult::fail("two instances could not be open at once");
        // Taken before the first instance is touched, as the reference for the second.
        const std::string before = texts(b);
        a.set(0, 1.0f);
        a.set(2, 0.0f);
        a.dispatch(EffectOpcode::ProgramSelect, 0, 3);
        if (texts(b) != before)
            return RungResult::fail("setting one instance changed the other's values");
        // The instance that was changed must be whole too, not just the one left alone.
        for (const Instance* effect : {&a, &b}) {
            const std::string fault = checkConsistency(context.host, *effect, true);
            if (!fault.empty())
                return RungResult::fail("with two instances open: " + fault);
        }
    }

    // One instance lives through all the steps, so a step without changes reactivates with the
    // rate and block size announced earlier.
    Instance effect(context.host);
    std::uniform_int_distribution<std::size_t> rate(0, std::size(kRates) - 1),
        block(0, std::size(kBlocks) - 1);
    std::uniform_int_distribution<int> coin(0, 1);
    Stereo input = hostileInput(context.random, kSafeCall);
    for (int step = 0; step < kActivationSteps * context.options.rounds; ++step) {
        const bool change = coin(context.random) != 0;
        // Both are drawn even when change is false, so the coin does not decide whether these
        // draws happen.
        const float newRate = kRates[rate(context.random)];
        const std::int32_t newBlock = kBlocks[block(context.random)];
        // In the first step this reaches an effect that has not been activated yet.
        effect.dispatch(EffectOpcode::ActiveChange, 0, 0);
        if (change) {
            effect.dispatch(EffectOpcode::SampleRateChange, 0, 0, nullptr, newRate);
            effect.dispatch(EffectOpcode::BlockSizeChange, 0, newBlock);
        }
        if (coin(context.random) != 0)
            effect.dispatch(EffectOpcode::ActiveChange, 0, 0); // deactivated twice
        effect.dispatch(EffectOpcode::ActiveChange, 0, 1);
        // Filled with 7 so that a sample the overwriting call skips does not pass for silence.
        Stereo output(kSafeCall, 7.0f);
        effect.process(input.channels(), output.channels(), kSafeCall);
        // No parameter is set on this instance, so the check counts on it opening at 16 bits with
        // the gate off.
        const std::string fault = checkOutput(input, output, kSafeCall, 16, false);
        if (!fault.empty())
            return RungResult::fail("after activation step " + std::to_string(step) + ": " + fault);
    }
    // The last step may have left a NaN rate or a block size of -1, so ordinary values are
    // announced before the final check.
    effect.configure(44100.0f, 1024);
    const std::string fault = checkConsistency(context.host, effect, true);
    return fault.empty() ? RungResult::pass() : RungResult::fail("after activations: " + fault);
}
