/*
 * Turns a fuzzer's bytes into calls on an effect and returns the first fault as text, or an empty
 * string. Both entry points open a fresh Instance on one shared host and loop until the input ends
 * or kMaxActions steps are done. runHostActions lets oneAction choose among all the calls and
 * checks consistency once at the end, while runStatePath keeps to chunks, texts and programs and
 * checks after each step as well. The order in which bytes are read gives an input its meaning, so
 * changing it changes what a stored input replays.
 */
#include "fuzz/HostActions.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "fuzz/ByteReader.h"
#include "tools/validate/Consistency.h"
#include "tools/validate/GuardedBuffer.h"

namespace {

// Long enough for a fuzzer to build a state, short enough to stay fast.
constexpr int kMaxActions = 64;
constexpr std::int32_t kMaxFrames = 4096;
// Block sizes a host may announce, kept where a processor can be allocated.
constexpr std::int32_t kMaxBlock = 8192;

// Built at first use and shared by every later run in the process, so its state carries over
// between inputs.
TestHost& host()
{
    static TestHost one;
    return one;
}

// The values a host sends most, and any float at all.
float hostValue(ByteReader& in)
{
    const float common[] = {0.0f,        -0.0f,       1.0f,        0.5f,  1.0f / 3.0f,
                            2.0f / 3.0f, 1.0f / 6.0f, 5.0f / 6.0f, -0.1f, 1.1f};
    // Byte 4 gives 1/3 and uses nothing more; a byte of 10 or above takes four further bytes as
    // raw float bits, so NaN and infinities occur too.
    const std::uint32_t pick = in.byte();
    return pick < std::size(common) ? common[pick] : in.anyFloat();
}

std::string queryText(const Instance& effect, EffectOpcode opcode, std::int32_t index, std::size_t budget)
{
    GuardedBuffer buffer(256, budget);
    effect.dispatch(opcode, index, 0, buffer.text());
    const std::string fault = buffer.check();
    return fault.empty() ? fault : "text query " + std::to_string(static_cast<int>(opcode)) + ": " + fault;
}

std::string playAudio(const Instance& effect, ByteReader& in)
{
    const std::int32_t frames = static_cast<std::int32_t>(in.below(kMaxFrames + 1));
    const bool accumulate = in.byte() & 1;
    // The extra element gives the end check a sample to look at and keeps data() usable for 0
    // frames, where index 0 is already the one past the call.
    std::vector<float> left(frames + 1), right(frames + 1);
    const float fill = in.anyFloat();
    for (std::int32_t i = 0; i < frames; ++i) {
        // The fuzzed value, possibly NaN or infinite, lands on every seventh left sample and,
        // negated, on every fifth right one, amid ordinary signal.
        left[i] = i % 7 == 0 ? fill : 0.25f * std::sin(0.01f * static_cast<float>(i));
        right[i] = i % 5 == 0 ? -fill : 0.0f;
    }
    std::vector<float> outLeft(frames + 1, 0.0f), outRight(frames + 1, 0.0f);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    effect.process(inputs, outputs, frames, accumulate);
    // The sample past the call is the host's: the effect must leave it alone.
    if (outLeft[frames] != 0.0f || outRight[frames] != 0.0f)
        return "an audio call of " + std::to_string(frames) + " frames wrote past its end";
    return {};
}

std::string oneAction(const Instance& effect, ByteReader& in)
{
    const std::int32_t index = static_cast<std::int32_t>(in.below(5)) - 1; // -1 to 3
    // Values 12 and 13 fall to the default, so audio gets two of the 14 choices. The index above
    // is read even for actions that ignore it.
    switch (in.below(14)) {
    case 0:
        effect.set(index, hostValue(in));
        return {};
    case 1:
        return effect.typeText(index, in.bytes(40));
    case 2:
        effect.dispatch(EffectOpcode::ProgramSelect, 0, static_cast<std::intptr_t>(in.below(6)) - 1);
        return {};
    case 3: {
        const std::string name = in.bytes(100);
        GuardedBuffer text(name.size() + 1, 0);
        text.fill(name.c_str(), name.size() + 1);
        effect.dispatch(EffectOpcode::ProgramRename, 0, 0, text.text());
        return text.check();
    }
    case 4: {
        const bool program = in.byte() & 1;
        // The length byte counts in steps of 2 here (400 / 255 + 1): 50 asks for 100 bytes, 200
        // and above for 400, cut short where the input ends.
        const std::string bytes = in.bytes(400);
        effect.importChunk(Bytes(bytes.begin(), bytes.end()), program);
        return {};
    }
    case 5: {
        const bool program = in.byte() & 1;
        effect.importChunk(effect.exportChunk(program), program);
        return {};
    }
    case 6:
        effect.dispatch(EffectOpcode::ActiveChange, 0, in.byte() & 1);
        return {};
    case 7:
        // The common value 0.5 becomes 48000 Hz; zero, negative and non-finite rates get through
        // as well.
        effect.dispatch(EffectOpcode::SampleRateChange, 0, 0, nullptr, hostValue(in) * 96000.0f);
        return {};
    case 8:
        // Gives -2 to 8192, so invalid sizes are tried along with the largest allowed one.
        effect.dispatch(EffectOpcode::BlockSizeChange, 0,
                        static_cast<std::intptr_t>(in.below(kMaxBlock + 3)) - 2);
        return {};
    case 9: {
        // The channel count, -1 to 4, sits after four zero bytes; the same array is passed as both
        // the value and the pointer argument.
        std::uint8_t arrangement[8] = {};
        const std::int32_t channels = static_cast<std::int32_t>(in.below(6)) - 1;
        std::memcpy(arrangement + 4, &channels, sizeof channels);
        effect.dispatch(EffectOpcode::ArrangementChange, 0, reinterpret_cast<std::intptr_t>(arrangement),
                        arrangement);
        return {};
    }
    case 10:
        return queryText(effect, EffectOpcode::ParameterTextQuery, index, kValueTextBytes);
    case 11:
        if (in.byte() & 1)
            return queryText(effect, EffectOpcode::ProgramNameQuery, index, kLongTextBytes);
        return queryText(effect, EffectOpcode::ParameterNameQuery, index, kFieldTextBytes);
    default:
        return playAudio(effect, in);
    }
}

} // namespace

std::string runHostActions(const std::uint8_t* data, std::size_t size)
{
    ByteReader in(data, size);
    Instance effect(host());
    if (!effect.opened())
        return "no effect";
    for (int k = 0; k < kMaxActions && !in.done(); ++k) {
        const std::string fault = oneAction(effect, in);
        if (!fault.empty())
            return "action " + std::to_string(k) + ": " + fault;
    }
    host().clearRequests();
    return checkConsistency(host(), effect, true);
}

std::string runStatePath(const std::uint8_t* data, std::size_t size)
{
    ByteReader in(data, size);
    Instance effect(host());
    if (!effect.opened())
        return "no effect";
    for (int k = 0; k < kMaxActions && !in.done(); ++k) {
        std::string fault;
        switch (in.below(5)) {
        case 0:
        case 1: {
            const bool program = in.byte() & 1;
            // A program chunk gets at most 100 bytes, the other kind at most 330.
            const std::string bytes = in.bytes(program ? 100 : 330);
            effect.importChunk(Bytes(bytes.begin(), bytes.end()), program);
            break;
        }
        case 2:
            fault = effect.typeText(static_cast<std::int32_t>(in.below(3)), in.bytes(40));
            break;
        case 3: {
            const std::string name = in.bytes(80);
            GuardedBuffer text(name.size() + 1, 0);
            text.fill(name.c_str(), name.size() + 1);
            effect.dispatch(EffectOpcode::ProgramRename, 0, 0, text.text());
            fault = text.check();
            break;
        }
        default:
            effect.dispatch(EffectOpcode::ProgramSelect, 0, in.below(4));
            break;
        }
        // Checked only when the step itself reported nothing, so an earlier fault is not
        // overwritten.
        if (fault.empty())
            fault = checkConsistency(host(), effect, false);
        if (!fault.empty())
            return "step " + std::to_string(k) + ": " + fault;
    }
    host().clearRequests();
    return checkConsistency(host(), effect, true);
}
