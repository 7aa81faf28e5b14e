// The engine's arithmetic, word lengths, silence gate and noise position,
// on the fast path (the paths test holds the reference to it).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DitherSignals.h"
#include "dsp/NoiseDither.h"

namespace {

using dither_test::noiseAt;
using dither_test::sameBits;

// Feeds dither engines constant or nearly constant input and checks the output against hand-worked
// step counts, against the noise noiseAt predicts for a frame and channel, or against a second
// engine run without the gate. Noise position and hold count carry over from one process call to
// the next, so the expected values hold only for an engine that starts at frame 0. For the same
// reason a reference engine has to get the same channel count and number of frames as the engine
// it is compared with. Word length, gain and the position counters are read back directly.
constexpr int N = kNoiseBlockLength;

// Table entries are decimals cut to seven digits, so scaling by 2^20 gives only nearly whole
// numbers. Rounding recovers the unit: 0.0001211166 gives 127.
int unitsOf(double noise)
{
    return static_cast<int>(std::lround(std::ldexp(noise, 20)));
}

// First frame of a fresh engine's first block whose noise (first channel) is `units`.
int frameWithNoise(int units)
{
    for (int i = 0; i < N; ++i)
        if (unitsOf(noiseAt(i, 0)) == units)
            return i;
    // Callers must rule out -1 before they use the result as a frame index.
    return -1;
}

// Runs `frames` frames of a constant on every channel and answers the output.
Channels runConstant(NoiseDither& engine, int channels, int frames, float value)
{
    Channels in(channels, frames), out(channels, frames);
    for (auto& channel : in.data)
        std::fill(channel.begin(), channel.end(), value);
    // One call covers the whole run, so a run longer than N crosses block ends inside process.
    engine.process(in.in(), out.out(), frames);
    return out;
}

// A unit is 2^-20 and a 16-bit step is 2^-15, so 32 units make a step. -125 / 32 = -3.90625 goes
// down to -4, and 112 / 32 = 3.5 goes down to 3. Low mode gives -1.953125 and 1.75, hence -2 and
// 1.
TEST(NoiseDither, SilenceIsDitheredToWholeStepsAtEveryWordLengthAndGain)
{
    // The first block opens with -125 and 112 units: at gain 1 they are
    // -3.90625 and 3.5 steps at every word length; low mode halves them.
    struct Case {
        int bits;
        int mode;
        int firstSteps;
        int secondSteps;
    } cases[] = {{8, 0, -4, 3}, {16, 0, -4, 3}, {20, 0, -4, 3}, {24, 0, -4, 3},
                 {8, 1, -2, 1}, {16, 1, -2, 1}, {20, 1, -2, 1}, {24, 1, -2, 1}};
    // The step counts above hold only while the table opens with these two entries, so a changed
    // table stops the test here.
    ASSERT_EQ(unitsOf(noiseAt(0, 0)), -125);
    ASSERT_EQ(unitsOf(noiseAt(1, 0)), 112);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, mode " << c.mode);
        NoiseDither engine = makeEngine(1, c.bits, c.mode);
        const Channels out = runConstant(engine, 1, N, 0.0f);
        const float step = std::ldexp(1.0f, -(c.bits - 1));
        EXPECT_EQ(out.data[0][0], c.firstSteps * step);
        EXPECT_EQ(out.data[0][1], c.secondSteps * step);
        // Units run from -128 to 127, so at gain 1 the noise lies in [-4, 4) steps; rounding down
        // can reach -4 but not 4.
        const float reach = c.mode ? 2.0f : 4.0f;
        for (float y : out.data[0]) {
            // The step is a power of two, so the division is exact and a fraction here cannot come
            // from the check itself.
            ASSERT_EQ(y / step, std::floor(y / step));
            ASSERT_GE(y / step, -reach);
            ASSERT_LT(y / step, reach);
        }
    }
}

// Zero noise isolates the rounding. The cases fit truncation toward zero with one more step taken
// off values at or below zero: 0.5 step gives 0, 1 step stays 1, 0 gives -1 and -1 gives -2. The
// inputs of 1.5 and -1.5 also show that values past full scale are not clipped.
TEST(NoiseDither, NonPositiveValuesOnAStepGoOneStepLower)
{
    const float step = std::ldexp(1.0f, -15);
    const int zero = frameWithNoise(0);
    // Without a zero entry in the first block the index would be -1, so the test has to stop
    // before the runs.
    ASSERT_GE(zero, 0);
    struct Case {
        float input;
        float expected;
    } cases[] = {{0.0f, -step}, {-0.0f, -step},        {step, step},       {-step, -2 * step},
                 {1.5f, 1.5f},  {-1.5f, -1.5f - step}, {0.5f * step, 0.0f}};
    for (const Case& c : cases) {
        NoiseDither engine = makeEngine(1);
        const Channels out = runConstant(engine, 1, zero + 1, c.input);
        EXPECT_EQ(out.data[0][zero], c.expected) << c.input;
    }
}

// At 16 bits 65536 * 2^15 = 2^31, and at 24 bits 256 * 2^23 = 2^31, so these two inputs sit
// exactly on the limit, where a step count no longer fits a signed 32-bit integer.
TEST(NoiseDither, SamplesBeyondTheWordRangeAndNonFiniteSamplesHaveDefinedResults)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // |v| from 2^31 steps on keeps the sum, already whole steps; NaN and the
    // infinities pass unchanged (a signalling NaN comes out quiet) and leave
    // the other channel alone.
    struct Case {
        int bits;
        float input;
    } cases[] = {{16, 65536.0f},
                 {16, -65536.0f},
                 {24, 256.0f},
                 {24, -300.0f},
                 {8, 1e30f},
                 {8, -FLT_MAX},
                 {16, inf},
                 {16, -inf},
                 {16, nan},
                 {16, -nan},
                 {16, std::numeric_limits<float>::signaling_NaN()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.input);
        NoiseDither engine = makeEngine(2, c.bits);
        // This engine gets silence in channel 0 instead of the odd sample, so its channel 1 shows
        // what the partner channel should still produce.
        NoiseDither plain = makeEngine(2, c.bits);
        Channels in(2, 64), out(2, 64), expected(2, 64);
        std::fill(in.data[0].begin(), in.data[0].end(), c.input);
        engine.process(in.in(), out.out(), 64);
        std::fill(in.data[0].begin(), in.data[0].end(), 0.0f);
        plain.process(in.in(), expected.out(), 64);
        for (int i = 0; i < 64; ++i) {
            // The bits are compared because a NaN is never equal to itself.
            const bool signalling = sameBits(c.input, std::numeric_limits<float>::signaling_NaN());
            if (std::isfinite(c.input))
                EXPECT_EQ(out.data[0][i],
                          c.input + static_cast<float>(noiseAt(i, 0) * std::ldexp(1.0, 16 - c.bits)));
            else if (signalling)
                EXPECT_TRUE(std::isnan(out.data[0][i]) && !std::signbit(out.data[0][i]));
            else
                EXPECT_TRUE(sameBits(out.data[0][i], c.input));
            EXPECT_TRUE(sameBits(out.data[1][i], expected.data[1][i])) << i;
        }
    }
}

// A length from 8 to 24 that is not supported, such as 12 or 23, leaves the current one in place.
// A length outside that range, such as 7, 25 or -1, falls back to 16.
TEST(NoiseDither, WordLengthRules)
{
    struct Case {
        int first;
        int then;
        int expected;
    } cases[] = {{20, 12, 20}, {8, 9, 8}, {24, 23, 24}, {20, 7, 16}, {20, 25, 16}, {8, -1, 16}, {8, 24, 24}};
    for (const Case& c : cases) {
        NoiseDither engine = makeEngine(1, c.first);
        engine.setWordLength(c.then);
        EXPECT_EQ(engine.wordLength(), c.expected) << c.first << " then " << c.then;
    }
    NoiseDither engine = makeEngine(1);
    EXPECT_EQ(engine.gain(), 1.0f);
    // A nonzero mode other than 1 also selects the half gain.
    engine.setMode(7);
    EXPECT_EQ(engine.gain(), 0.5f);
    EXPECT_EQ(engine.latency(), 0);
}

// Frames after which a constant input stops being dithered, for the gate's
// channel layouts: one hold counter, counted down once per pair per frame.
TEST(NoiseDither, GateOpensAfterTheHoldWhateverTheSilence)
{
    // Four channels are two pairs, so the shared count of 11000 is used up in 11000 / 2 = 5500
    // frames; eight channels need 11000 / 4 = 2750. A lone channel counts like a pair. Large
    // negative constants count as silence because the threshold test looks at the signed value.
    struct Case {
        int channels;
        float silence;
        int ditheredFrames;
    } cases[] = {{2, 0.0f, kHoldFrames}, {2, -0.5f, kHoldFrames},
                 {1, 0.0f, kHoldFrames}, {2, static_cast<float>(kSignalThreshold), kHoldFrames},
                 {4, 0.0f, 5500},        {8, -1.0f, 2750}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels of " << c.silence);
        NoiseDither gated = makeEngine(c.channels, 16, 0, 1);
        NoiseDither plain = makeEngine(c.channels);
        // Longer than the longest hold of 11000, so the gate opens in every layout.
        const int frames = 12000;
        const Channels out = runConstant(gated, c.channels, frames, c.silence);
        const Channels dithered = runConstant(plain, c.channels, frames, c.silence);
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < frames; ++i) {
                // Once the hold has run out, the input must come through bit for bit.
                const float expected = i < c.ditheredFrames ? dithered.data[ch][i] : c.silence;
                ASSERT_TRUE(sameBits(out.data[ch][i], expected)) << "channel " << ch << " frame " << i;
            }
        EXPECT_EQ(gated.holdFrames(), 0);
        // The noise position moves on while the gate is open, so dithering resumes in step with an
        // engine that never stopped.
        EXPECT_EQ(gated.position(), plain.position());
    }
}

TEST(NoiseDither, OneSampleAboveTheThresholdRearmsTheHoldForThePair)
{
    const float t = static_cast<float>(kSignalThreshold);
    // Converting the threshold to float may round it up. Stepping back in that case makes this the
    // largest float not above the threshold, and the next float up is then the smallest one above
    // it.
    const float below = static_cast<double>(t) > kSignalThreshold ? std::nextafter(t, 0.0f) : t;
    const float above = std::nextafter(below, 1.0f);
    struct Case {
        int channel;
        float sample;
        bool rearms;
    } cases[] = {{0, above, true},
                 {1, above, true},
                 {1, std::ldexp(1.0f, -23), true},
                 {0, below, false},
                 {1, 0.25f, true},
                 {0, -0.25f, false},
                 // +infinity is above the threshold; NaN compares false.
                 {0, std::numeric_limits<float>::infinity(), true},
                 {1, std::numeric_limits<float>::infinity(), true},
                 {1, -std::numeric_limits<float>::infinity(), false},
                 {1, std::numeric_limits<float>::quiet_NaN(), false},
                 {0, -std::numeric_limits<float>::quiet_NaN(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " sample " << c.sample);
        NoiseDither gated = makeEngine(2, 16, 0, 1);
        NoiseDither plain = makeEngine(2);
        const int frames = 20000;
        Channels in(2, frames), out(2, frames), dithered(2, frames);
        in.data[c.channel][15000] = c.sample; // the gate opened at frame 11000
        gated.process(in.in(), out.out(), frames);
        plain.process(in.in(), dithered.out(), frames);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < frames; ++i) {
                // The rearming sample is itself dithered, and both channels of the pair follow it,
                // whichever one carried it.
                const bool isDithered = i < kHoldFrames || (c.rearms && i >= 15000);
                const float expected = isDithered ? dithered.data[ch][i] : in.data[ch][i];
                ASSERT_TRUE(sameBits(out.data[ch][i], expected)) << "channel " << ch << " frame " << i;
            }
        // Frame 15000 sets the full hold and the 4999 silent frames after it count down, leaving
        // 11000 - 4999 = 6001.
        EXPECT_EQ(gated.holdFrames(), c.rearms ? kHoldFrames - (frames - 1 - 15000) : 0);
    }
}

TEST(NoiseDither, GateOffNeitherCountsNorResetsTheHold)
{
    NoiseDither engine = makeEngine(2, 16, 0, 1);
    runConstant(engine, 2, 3000, 0.0f);
    EXPECT_EQ(engine.holdFrames(), 8000);
    engine.setNullGuard(0);
    // With the gate on, 0.5 would set the hold back to 11000. The count staying at 8000 shows that
    // the hold is frozen while the gate is off.
    runConstant(engine, 2, 5000, 0.5f);
    EXPECT_EQ(engine.holdFrames(), 8000);
    engine.setNullGuard(1);
    // Turning the gate back on does not restart the hold: the 8000 frames left over are exactly
    // used up here.
    runConstant(engine, 2, 8000, 0.0f);
    EXPECT_EQ(engine.holdFrames(), 0);
}

TEST(NoiseDither, PairsReadBlocksFourApartAndTheSequenceRepeats)
{
    NoiseDither engine = makeEngine(2);
    // Crosses three block ends and stops 17 frames into the fourth sequence entry, which gives the
    // position and blocks expected below.
    const int frames = 3 * N + 17;
    const Channels out = runConstant(engine, 2, frames, 0.0f);
    // At 16 bits and gain 1 the noise is used unscaled, with 2^15 steps to 1.0.
    const DitherStep step{1.0, 32768.0f, 1.0f / 32768.0f};
    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < 2; ++ch)
            ASSERT_EQ(out.data[ch][i], ditherSample(0.0f, noiseAt(i, ch), step)) << ch << " " << i;
    EXPECT_EQ(engine.position(), 17);
    EXPECT_EQ(engine.firstChannelBlock(), BlockSequence[3]);
    EXPECT_EQ(engine.secondChannelBlock(), (BlockSequence[3] + 4) % 8);

    // An engine without channels writes nothing but still moves on: one
    // whole pass brings it back to the start.
    NoiseDither empty(0, 2048);
    empty.setNullGuard(1);
    // Each block is consumed as N - 1 frames and then one, so the change to the next block must
    // happen as soon as the last frame is used.
    for (int k = 0; k < kBlockSequenceLength; ++k) {
        EXPECT_EQ(empty.process(nullptr, nullptr, N - 1), N - 1);
        EXPECT_EQ(empty.process(nullptr, nullptr, 1), 1);
        ASSERT_EQ(empty.firstChannelBlock(), BlockSequence[(k + 1) % kBlockSequenceLength]);
    }
    EXPECT_EQ(empty.position(), 0);
    // The entry counter points one past the block in use, so it reads 1 while the first entry is
    // being played.
    EXPECT_EQ(empty.sequenceEntry(), 1);
    EXPECT_EQ(empty.process(nullptr, nullptr, 0), 0);
    // A zero or negative frame count is handed back as it came and does not move the position.
    EXPECT_EQ(empty.process(nullptr, nullptr, -5), -5);
    EXPECT_EQ(empty.position(), 0);
}

TEST(NoiseDither, ALoneChannelReadsTheFirstBlock)
{
    for (int channels : {1, 3}) {
        NoiseDither engine = makeEngine(channels);
        // The five frames past N check that the lone channel also follows the sequence into its
        // second entry.
        const Channels out = runConstant(engine, channels, N + 5, 0.0f);
        const DitherStep step{1.0, 32768.0f, 1.0f / 32768.0f};
        // With three channels the third has no partner and is handled alone.
        for (int i = 0; i < N + 5; ++i)
            ASSERT_EQ(out.data[channels - 1][i], ditherSample(0.0f, noiseAt(i, 0), step)) << i;
    }
}

} // namespace
