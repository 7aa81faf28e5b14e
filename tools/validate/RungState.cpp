// Rung 3: saved state. Export, import, export is byte-identical for program
// and bank, in the same instance and a fresh one; random values come back
// exactly; truncated, oversized, empty and random chunks are refused or cut
// as documented and never corrupt the state.
#include <algorithm>

#include "tools/validate/Consistency.h"
#include "tools/validate/Ladder.h"

namespace {

constexpr int kRandomStates = 40;
constexpr int kRandomChunks = 60;

float randomValue(std::mt19937& random)
{
    const float specials[] = {0.0f,        -0.0f, 1.0f, 1.0f / 3.0f, 2.0f / 3.0f, 0.5f,    1.0f / 6.0f,
                              5.0f / 6.0f, -0.1f, 1.1f, -1.0f,       2.0f,        1000.0f, -1000.0f};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(specials)));
    std::uniform_real_distribution<float> any(-1.5f, 2.5f);
    const int k = pick(random);
    return k < static_cast<int>(std::size(specials)) ? specials[k] : any(random);
}

Bytes randomBytes(std::mt19937& random, std::size_t size)
{
    Bytes bytes(size);
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::uint8_t& b : bytes)
        b = static_cast<std::uint8_t>(byte(random));
    return bytes;
}

// What an instance holding before holds after importing chunk (cut to
// capacity; a shorter one changes only the bytes it holds): the same as a
// second instance given the whole of the expected bytes.
std::string checkCut(TestHost& host, const Instance& effect, const Bytes& chunk, bool program)
{
    const std::size_t capacity = program ? kProgramChunkBytes : kBankChunkBytes;
    Bytes expected = effect.exportChunk(program);
    std::copy_n(chunk.begin(), std::min(chunk.size(), capacity), expected.begin());
    effect.importChunk(chunk, program);
    Instance twin(host);
    twin.importChunk(effect.exportChunk(false), false); // the other programs as the effect has them
    twin.dispatch(EffectOpcode::ProgramSelect, 0, effect.dispatch(EffectOpcode::ProgramQuery));
    twin.importChunk(expected, program);
    if (twin.exportChunk(program) != effect.exportChunk(program))
        return std::string("a ") + (program ? "program" : "bank") + " chunk of " +
               std::to_string(chunk.size()) + " bytes was not taken as its first " +
               std::to_string(std::min(chunk.size(), capacity)) + " bytes";
    return {};
}

} // namespace

RungResult runStateRung(RungContext& context)
{
    TestHost& host = context.host;
    Instance effect(host);
    if (!effect.opened())
        return RungResult::fail("no effect");
    std::string fault = checkConsistency(host, effect, true);
    if (!fault.empty())
        return RungResult::fail("right after opening: " + fault);

    std::uniform_int_distribution<std::int32_t> program(0, 3);
    for (int k = 0; k < kRandomStates * context.options.rounds && fault.empty(); ++k) {
        effect.dispatch(EffectOpcode::ProgramSelect, 0, program(context.random));
        for (std::int32_t i = 0; i < kParameterCount; ++i)
            effect.set(i, randomValue(context.random));
        char name[] = "Random state";
        effect.dispatch(EffectOpcode::ProgramRename, 0, 0, name);
        fault = checkConsistency(host, effect, k % 8 == 0);
    }
    if (!fault.empty())
        return RungResult::fail("random values: " + fault);

    // Chunks of every awkward size: each is cut to what fits or leaves the
    // bytes it does not hold; null and negative ones change nothing.
    const std::size_t sizes[] = {0, 1, 4, 11, 12, 13, 75, 76, 77, 151, 303, 304, 305, 1000};
    for (bool single : {true, false}) {
        for (std::size_t size : sizes) {
            fault = checkCut(host, effect, randomBytes(context.random, size), single);
            if (fault.empty())
                fault = checkConsistency(host, effect, false);
            if (!fault.empty())
                return RungResult::fail(fault);
        }
        const Bytes before = effect.exportChunk(false);
        Bytes offered = randomBytes(context.random, kBankChunkBytes);
        for (std::intptr_t size : {static_cast<std::intptr_t>(-1), static_cast<std::intptr_t>(-76),
                                   static_cast<std::intptr_t>(76)})
            effect.dispatch(EffectOpcode::ChunkImport, single ? 1 : 0, size,
                            size < 0 ? offered.data() : nullptr);
        if (effect.exportChunk(false) != before)
            return RungResult::fail("a null or negative chunk changed the state");
    }
    std::uniform_int_distribution<std::size_t> size(0, 400);
    std::uniform_int_distribution<int> coin(0, 1);
    for (int k = 0; k < kRandomChunks * context.options.rounds; ++k) {
        effect.importChunk(randomBytes(context.random, size(context.random)), coin(context.random) != 0);
        fault = checkConsistency(host, effect, k % 10 == 0);
        if (!fault.empty())
            return RungResult::fail("after a random chunk: " + fault);
    }
    return RungResult::pass();
}
