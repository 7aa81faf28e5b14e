// Rung 5: audio calls at random rates and block sizes, calls longer than
// announced, 1- and 0-frame calls, NaN, infinite and denormal input. Every
// output is finite where its input is and on the word length's grid, and
// however the calls split the stream, the sound is that of whole calls.
#include <algorithm>

#include "dsp/WordLengths.h"
#include "tools/validate/AudioChecks.h"
#include "tools/validate/Consistency.h"
#include "tools/validate/Ladder.h"

namespace {

constexpr std::size_t kFrames = 24000; // longer than the gate's hold, so it opens and closes
const float kRates[] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f, 22050.0f, 8000.0f};
constexpr std::int32_t kBlocks[] = {1, 7, 64, 500, 512, 1024, 2048, 3000, 4096};

struct Settings {
    float rate;
    std::int32_t block;
    bool gate;
    bool low;
    std::int32_t quant; // the row of kWordLengths
};

void apply(const Instance& effect, const Settings& s)
{
    effect.set(0, s.gate ? 1.0f : 0.0f);
    effect.set(1, s.low ? 1.0f : 0.0f);
    effect.set(2, kWordLengths[s.quant].normalized);
    effect.configure(s.rate, s.block);
}

// Plays the input through the effect in calls of the given sizes (cycled).
Stereo play(const Instance& effect, Stereo& input, const std::vector<std::int32_t>& calls, bool accumulate)
{
    Stereo output(kFrames, accumulate ? 0.0f : 5.0f);
    std::size_t done = 0;
    for (std::size_t k = 0; done < kFrames; ++k) {
        const std::size_t n = std::min<std::size_t>(calls[k % calls.size()], kFrames - done);
        effect.process(input.channels(done), output.channels(done), static_cast<std::int32_t>(n), accumulate);
        done += n;
    }
    return output;
}

std::string describe(const Settings& s)
{
    return std::to_string(static_cast<int>(s.rate)) + " Hz, blocks of " + std::to_string(s.block) +
           ", gate " + (s.gate ? "on" : "off") + ", " + (s.low ? "low" : "normal") + " level, " +
           std::to_string(kWordLengths[s.quant].bits) + " bits";
}

} // namespace

RungResult runAudioRung(RungContext& context)
{
    std::mt19937& random = context.random;
    std::uniform_int_distribution<std::size_t> rate(0, std::size(kRates) - 1),
        block(0, std::size(kBlocks) - 1);
    std::uniform_int_distribution<int> coin(0, 1), quant(0, kWordLengthCount - 1);
    for (int round = 0; round < 6 * context.options.rounds; ++round) {
        const Settings s{kRates[rate(random)], kBlocks[block(random)], coin(random) != 0, coin(random) != 0,
                         quant(random)};
        const bool accumulate = coin(random) != 0;
        Stereo input = hostileInput(random, kFrames);
        Instance whole(context.host), split(context.host);
        if (!whole.opened() || !split.opened())
            return RungResult::fail("no effect");
        apply(whole, s);
        apply(split, s);
        // Split calls: any size up to the block, 0 and 1 frame among them.
        std::vector<std::int32_t> pieces = {0, 1, 0, std::min(2, s.block), 1};
        std::uniform_int_distribution<std::int32_t> piece(0, s.block);
        for (int k = 0; k < 64; ++k)
            pieces.push_back(piece(random));
        pieces.push_back(std::max(s.block, 1)); // the cycle always moves on
        const Stereo expected = play(whole, input, {s.block}, accumulate);
        Stereo heard = play(split, input, pieces, accumulate);
        if (!sameSamples(expected, heard))
            return RungResult::fail(describe(s) + ": calls split differently sound different");
        std::string fault = checkOutput(input, heard, kFrames, kWordLengths[s.quant].bits, s.gate);
        if (fault.empty()) {
            // Longer calls than announced: the effect makes room inside the call.
            const std::int32_t longer = std::min<std::int32_t>(s.block * 3 + 5, kFrames);
            Stereo output(kFrames, 5.0f);
            whole.process(input.channels(), output.channels(), longer);
            fault = checkOutput(input, output, static_cast<std::size_t>(longer), kWordLengths[s.quant].bits,
                                s.gate);
        }
        if (fault.empty())
            fault = checkConsistency(context.host, whole, false);
        if (!fault.empty())
            return RungResult::fail(describe(s) + ": " + fault);
    }
    return RungResult::pass();
}
