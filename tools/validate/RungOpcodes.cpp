// Rung 2: every opcode with boundary arguments (negative, zero and huge
// indexes and values, odd floats, null pointers where the record allows
// them), each buffer guarded by canary bytes, so that any byte written
// outside what the opcode may write shows.
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "tools/validate/Consistency.h"
#include "tools/validate/GuardedBuffer.h"
#include "tools/validate/Ladder.h"

namespace {

// What an opcode's pointer argument is, and so what the validator hands over.
enum class Pointer {
    Untouched,   // anything, or nothing: the effect must write no byte of it
    TextOut,     // a text buffer the effect may fill up to its budget
    TextIn,      // a text the effect may read and must not change
    AddressOut,  // where the effect stores one address
    ChunkIn,     // value bytes for the effect to read
    Arrangement, // the output arrangement; value points at the input one
    Window,      // the editor's parent window: only null is handed over
    Closes,      // CloseInstance: the lifecycle rung covers it
};

struct OpcodeRule {
    EffectOpcode opcode;
    Pointer pointer;
    std::size_t writable; // TextOut: the text's budget, terminator included
};

// Opcodes not listed take Pointer::Untouched: this effect fills none of the
// host's structures (pin and parameter properties, the MIDI queries).
constexpr OpcodeRule kRules[] = {
    {EffectOpcode::CloseInstance, Pointer::Closes, 0},
    {EffectOpcode::ProgramRename, Pointer::TextIn, 0},
    {EffectOpcode::ProgramNameQuery, Pointer::TextOut, kLongTextBytes},
    {EffectOpcode::ParameterUnitQuery, Pointer::TextOut, kFieldTextBytes},
    {EffectOpcode::ParameterTextQuery, Pointer::TextOut, kValueTextBytes},
    {EffectOpcode::ParameterNameQuery, Pointer::TextOut, kFieldTextBytes},
    {EffectOpcode::EditorRectQuery, Pointer::AddressOut, sizeof(void*)},
    {EffectOpcode::EditorAttach, Pointer::Window, 0},
    {EffectOpcode::ChunkExport, Pointer::AddressOut, sizeof(void*)},
    {EffectOpcode::ChunkImport, Pointer::ChunkIn, 0},
    {EffectOpcode::ParameterTextEntry, Pointer::TextIn, 0},
    {EffectOpcode::ProgramNameAtQuery, Pointer::TextOut, kLongTextBytes},
    {EffectOpcode::ArrangementChange, Pointer::Arrangement, 0},
    {EffectOpcode::EffectNameQuery, Pointer::TextOut, kLongTextBytes},
    {EffectOpcode::ErrorTextQuery, Pointer::TextOut, kLongTextBytes},
    {EffectOpcode::VendorTextQuery, Pointer::TextOut, kLongTextBytes},
    {EffectOpcode::ProductTextQuery, Pointer::TextOut, kLongTextBytes},
    {EffectOpcode::CapabilityQuery, Pointer::TextIn, 0},
};

OpcodeRule ruleFor(std::int32_t opcode)
{
    for (const OpcodeRule& rule : kRules)
        if (static_cast<std::int32_t>(rule.opcode) == opcode)
            return rule;
    return {static_cast<EffectOpcode>(opcode), Pointer::Untouched, 0};
}

// The texts whose index is a parameter must be whole when the index is valid.
bool mustTerminate(std::int32_t opcode, std::int32_t index)
{
    const auto op = static_cast<EffectOpcode>(opcode);
    if (op == EffectOpcode::ProgramNameQuery || op == EffectOpcode::VendorTextQuery)
        return true;
    return (op == EffectOpcode::ParameterUnitQuery || op == EffectOpcode::ParameterTextQuery ||
            op == EffectOpcode::ParameterNameQuery) &&
           index >= 0 && index < kParameterCount;
}

constexpr std::int32_t kIndexes[] = {INT32_MIN, -1, 0, 1, 2, 3, 4, 63, 64, INT32_MAX};
// Values stay within what a block-size opcode can allocate for: a host that
// announces 2^31 frames gets no processor, which the audio rung covers.
constexpr std::intptr_t kValues[] = {INTPTR_MIN, -1, 0, 1, 2, 3, 76, 304, 1 << 16, INTPTR_MAX};
const float kOpts[] = {0.0f,
                       -1.0f,
                       1.0f,
                       44100.0f,
                       1.0e30f,
                       -0.0f,
                       std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity()};
constexpr std::size_t kChunkCapacity = 1024;
constexpr std::size_t kOpaqueCapacity = 256;

struct Call {
    std::int32_t opcode;
    std::int32_t index;
    std::intptr_t value;
    float opt;
    bool withPointer;
};

std::string describe(const Call& call)
{
    return "opcode " + std::to_string(call.opcode) + " index " + std::to_string(call.index) + " value " +
           std::to_string(call.value) + " opt " + std::to_string(call.opt) +
           (call.withPointer ? " with a buffer" : " with null");
}

// Hosts must not hand a block size too large to allocate for: a value is
// kept to a size a processor can be built for.
std::intptr_t boundedValue(const Call& call)
{
    const auto op = static_cast<EffectOpcode>(call.opcode);
    const bool blockSize = op == EffectOpcode::BlockSizeChange || op == EffectOpcode::BlockSizeAndRateChange;
    if (blockSize && static_cast<std::int32_t>(call.value) > (1 << 16))
        return 1 << 16;
    return call.value;
}

// Runs one call with the buffers its rule asks for; empty when nothing was
// written where it must not be.
std::string runCall(const Instance& effect, const Call& call, std::mt19937& random)
{
    const OpcodeRule rule = ruleFor(call.opcode);
    if (rule.pointer == Pointer::Closes || (rule.pointer == Pointer::Window && call.withPointer))
        return {};
    std::intptr_t value = boundedValue(call);
    std::unique_ptr<GuardedBuffer> buffer, input;
    if (call.withPointer) {
        switch (rule.pointer) {
        case Pointer::TextOut:
        case Pointer::AddressOut:
            buffer = std::make_unique<GuardedBuffer>(kOpaqueCapacity, rule.writable);
            break;
        case Pointer::TextIn: {
            std::uniform_int_distribution<int> length(0, 300), byte(1, 255);
            std::string text(static_cast<std::size_t>(length(random)), ' ');
            for (char& c : text)
                c = static_cast<char>(byte(random));
            buffer = std::make_unique<GuardedBuffer>(text.size() + 1, 0);
            buffer->fill(text.c_str(), text.size() + 1);
            break;
        }
        case Pointer::ChunkIn: {
            Bytes bytes(kChunkCapacity);
            std::uniform_int_distribution<int> byte(0, 255);
            for (std::uint8_t& b : bytes)
                b = static_cast<std::uint8_t>(byte(random));
            buffer = std::make_unique<GuardedBuffer>(kChunkCapacity, 0);
            buffer->fill(bytes.data(), bytes.size());
            // The host hands as many bytes as it says: never more than the buffer.
            if (value > static_cast<std::intptr_t>(kChunkCapacity))
                value = kChunkCapacity;
            break;
        }
        case Pointer::Arrangement: {
            buffer = std::make_unique<GuardedBuffer>(kOpaqueCapacity, 0);
            input = std::make_unique<GuardedBuffer>(kOpaqueCapacity, 0);
            // The channel count, the value under test, at byte offset 4.
            const std::int32_t channels = static_cast<std::int32_t>(call.value);
            std::uint8_t image[8] = {};
            std::memcpy(image + 4, &channels, sizeof channels);
            buffer->fill(image, sizeof image);
            value = reinterpret_cast<std::intptr_t>(input->data());
            break;
        }
        default:
            buffer = std::make_unique<GuardedBuffer>(kOpaqueCapacity, 0);
            break;
        }
    }
    effect.dispatch(static_cast<EffectOpcode>(call.opcode), call.index, value,
                    buffer ? static_cast<void*>(buffer->data()) : nullptr, call.opt);
    for (const GuardedBuffer* guarded : {buffer.get(), input.get()}) {
        if (guarded == nullptr)
            continue;
        const std::string fault = guarded->check();
        if (!fault.empty())
            return describe(call) + ": " + fault;
    }
    if (buffer && rule.pointer == Pointer::TextOut && mustTerminate(call.opcode, call.index) &&
        !buffer->terminatedWithinAllowance())
        return describe(call) + ": the text is not terminated within its " + std::to_string(rule.writable) +
               " bytes";
    return {};
}

// Every opcode from -1 to one past the last, and a few far outside.
std::vector<std::int32_t> opcodes()
{
    std::vector<std::int32_t> all = {INT32_MIN, -1, 70, 1000, INT32_MAX};
    for (std::int32_t op = 0; op <= 69; ++op)
        all.push_back(op);
    return all;
}

} // namespace

RungResult runOpcodeRung(RungContext& context)
{
    Instance effect(context.host);
    if (!effect.opened())
        return RungResult::fail("no effect");
    const std::vector<std::int32_t> all = opcodes();
    // Each argument at its boundaries with the others neutral, each with
    // and without a pointer; then random combinations.
    for (std::int32_t op : all) {
        for (bool withPointer : {false, true}) {
            std::vector<Call> calls;
            for (std::int32_t index : kIndexes)
                calls.push_back({op, index, 0, 0.0f, withPointer});
            for (std::intptr_t value : kValues)
                calls.push_back({op, 0, value, 0.0f, withPointer});
            for (float opt : kOpts)
                calls.push_back({op, 0, 0, opt, withPointer});
            for (const Call& call : calls) {
                const std::string fault = runCall(effect, call, context.random);
                if (!fault.empty())
                    return RungResult::fail(fault);
            }
        }
    }
    std::uniform_int_distribution<std::size_t> pickOp(0, all.size() - 1),
        pickIndex(0, std::size(kIndexes) - 1), pickValue(0, std::size(kValues) - 1),
        pickOpt(0, std::size(kOpts) - 1);
    std::uniform_int_distribution<int> coin(0, 1);
    for (int k = 0; k < 2000 * context.options.rounds; ++k) {
        const Call call{all[pickOp(context.random)], kIndexes[pickIndex(context.random)],
                        kValues[pickValue(context.random)], kOpts[pickOpt(context.random)],
                        coin(context.random) != 0};
        const std::string fault = runCall(effect, call, context.random);
        if (!fault.empty())
            return RungResult::fail(fault);
    }
    // Whatever it was told, set up as a host sets it up it must still be whole.
    std::uint8_t stereo[8] = {0, 0, 0, 0, 2, 0, 0, 0};
    effect.dispatch(EffectOpcode::ArrangementChange, 0, reinterpret_cast<std::intptr_t>(stereo), stereo);
    effect.configure(44100.0f, 1024);
    const std::string fault = checkConsistency(context.host, effect, true);
    return fault.empty() ? RungResult::pass() : RungResult::fail("after the opcodes: " + fault);
}
