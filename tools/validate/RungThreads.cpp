// Rung 6: parameters, programs and chunks from one thread while another
// runs audio, for a fixed time. The audio must stay sound throughout and
// the state whole afterwards, with the last value set reaching the engine.
#include <atomic>
#include <chrono>
#include <thread>

#include "tools/validate/AudioChecks.h"
#include "tools/validate/Consistency.h"
#include "tools/validate/EngineReading.h"
#include "tools/validate/Ladder.h"

namespace {

constexpr std::size_t kCallFrames = 256;

} // namespace

RungResult runThreadRung(RungContext& context)
{
    Instance effect(context.host);
    if (!effect.opened())
        return RungResult::fail("no effect");
    std::atomic<bool> stop{false};
    std::string audioFault;
    std::uint32_t audioSeed = context.random();
    std::thread audio([&] {
        std::mt19937 random(audioSeed);
        Stereo input = hostileInput(random, kCallFrames);
        while (!stop.load(std::memory_order_acquire) && audioFault.empty()) {
            Stereo output(kCallFrames, 5.0f);
            effect.process(input.channels(), output.channels(), kCallFrames);
            // The word length may change mid-call, so only finiteness is certain.
            audioFault = checkOutput(input, output, kCallFrames, 24, true);
        }
    });

    std::mt19937& random = context.random;
    std::uniform_int_distribution<int> action(0, 5), program(0, 3);
    std::uniform_int_distribution<std::int32_t> parameter(0, kParameterCount - 1);
    std::uniform_real_distribution<float> value(-0.2f, 1.2f);
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(context.options.threadSeconds);
    long actions = 0;
    std::string fault;
    while (std::chrono::steady_clock::now() < end) {
        switch (action(random)) {
        case 0:
            effect.set(parameter(random), value(random));
            break;
        case 1:
            effect.typeText(parameter(random), std::to_string(value(random) * 3.0f));
            break;
        case 2:
            effect.dispatch(EffectOpcode::ProgramSelect, 0, program(random));
            break;
        case 3:
            effect.importChunk(effect.exportChunk(true), true);
            break;
        case 4:
            effect.importChunk(effect.exportChunk(false), false);
            break;
        default:
            effect.valueText(parameter(random), fault);
            break;
        }
        ++actions;
        if (!fault.empty())
            break;
    }
    // The last word, set while audio still runs, must reach the engine (the
    // programs themselves were changed meanwhile, so the values are sent).
    effect.dispatch(EffectOpcode::ProgramSelect, 0, 3);
    effect.set(0, 1.0f);
    effect.set(1, 1.0f);
    effect.set(2, 0.0f);
    stop.store(true, std::memory_order_release);
    audio.join();
    if (!audioFault.empty())
        return RungResult::fail("audio while another thread set values: " + audioFault);
    if (!fault.empty())
        return RungResult::fail(fault);
    const EngineReading engine = readEngine(effect);
    if (!engine.gate || !engine.low || engine.bits != 8)
        return RungResult::fail(
            "the last settings (gate on, low level, 8 bits) did not reach the engine: it plays gate " +
            std::string(engine.gate ? "on" : "off") + ", " + (engine.low ? "low" : "normal") + " level, " +
            std::to_string(engine.bits) + " bits");
    fault = checkConsistency(context.host, effect, true);
    if (!fault.empty())
        return RungResult::fail("after " + std::to_string(actions) + " actions: " + fault);
    return RungResult::pass();
}
