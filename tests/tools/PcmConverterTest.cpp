/*
 * Checks the conversion of float samples to PCM words at exact steps, between steps, beyond the
 * word and for values that are not finite. Each table row converts a single sample with a fresh
 * converter and compares the word and both counters. A last test converts two channels twice with
 * one converter, to show the interleaving and that the counters keep their totals between calls.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "tools/stipple/PcmConverter.h"

namespace {

struct ConversionCase {
    int bits;
    float sample;
    std::int64_t steps; // the step count Q written to the file
    int clipped;
    // No row expects a sample in both counts. At 16 bits 32767.25 rounds to 32767 and is off-step,
    // while 32767.75 rounds to 32768, which the word cannot hold, and so is clipped only.
    int offStep;
};

// The float that lies q steps from zero: at 16 bits one step is 2^-15, so q = 1 gives 1/32768.
// Scaling by a power of two keeps the q values used here exact.
float steps(int bits, double q)
{
    return static_cast<float>(std::ldexp(q, -(bits - 1)));
}

class PcmConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(PcmConversion, WritesTheStepCountInTheTopBits)
{
    const ConversionCase& c = GetParam();
    PcmConverter converter(c.bits);
    const float* channel = &c.sample;
    std::int32_t out = 0;
    converter.convert(&channel, 1, 1, &out);
    // The word sits at the top of the 32 bits: at 16 bits, -1 step becomes -65536. The factor is a
    // 64-bit multiplication because steps may be negative.
    EXPECT_EQ(static_cast<std::int64_t>(out), c.steps * (std::int64_t{1} << (32 - c.bits)));
    EXPECT_EQ(converter.clippedSamples(), static_cast<std::uint64_t>(c.clipped));
    EXPECT_EQ(converter.offStepSamples(), static_cast<std::uint64_t>(c.offStep));
    // The 16-bit output takes the step count itself, unshifted. This call comes after the counter
    // checks because it counts the same sample again.
    if (c.bits == 16) {
        std::int16_t narrow = 0;
        converter.convert(&channel, 1, 1, &narrow);
        EXPECT_EQ(narrow, c.steps);
    }
}

const float inf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Boundaries, PcmConversion,
    ::testing::Values(
        // Whole steps go through exactly, up to the top and bottom of the word.
        ConversionCase{16, 0.0f, 0, 0, 0}, ConversionCase{16, steps(16, 1), 1, 0, 0},
        ConversionCase{16, steps(16, -1), -1, 0, 0}, ConversionCase{16, steps(16, 32767), 32767, 0, 0},
        ConversionCase{16, -1.0f, -32768, 0, 0}, ConversionCase{8, steps(8, 127), 127, 0, 0},
        ConversionCase{8, -1.0f, -128, 0, 0}, ConversionCase{20, steps(20, -524288), -524288, 0, 0},
        ConversionCase{20, steps(20, 12345), 12345, 0, 0},
        ConversionCase{24, steps(24, 8388607), 8388607, 0, 0},
        ConversionCase{24, steps(24, -8388608), -8388608, 0, 0},
        // Beyond the word: clipped, never wrapped.
        ConversionCase{16, 1.0f, 32767, 1, 0}, ConversionCase{16, 1.5f, 32767, 1, 0},
        ConversionCase{16, steps(16, -32769), -32768, 1, 0}, ConversionCase{8, 1.0f, 127, 1, 0},
        ConversionCase{24, 1.0f, 8388607, 1, 0}, ConversionCase{16, 70000.0f, 32767, 1, 0},
        // Not a number: silence, neither clipped nor off-step.
        ConversionCase{16, -inf, 0, 0, 0}, ConversionCase{16, inf, 0, 0, 0},
        ConversionCase{24, std::nanf(""), 0, 0, 0},
        // Between two steps (passed through by the gate): the nearest step.
        ConversionCase{16, steps(16, 2.25), 2, 0, 1}, ConversionCase{16, steps(16, -2.75), -3, 0, 1},
        ConversionCase{16, 1e-9f, 0, 0, 1}, ConversionCase{16, steps(16, 32766.75), 32767, 0, 1},
        ConversionCase{16, steps(16, 32767.25), 32767, 0, 1},
        ConversionCase{16, steps(16, 32767.75), 32767, 1, 0}));

TEST(PcmConverter, InterleavesChannelsAndCountsOverManyCalls)
{
    PcmConverter converter(16);
    const float left[] = {steps(16, 1), steps(16, 2), 2.0f};
    const float right[] = {steps(16, -1), steps(16, -2), -2.0f};
    const float* channels[] = {left, right};
    std::int32_t out[6] = {};
    converter.convert(channels, 2, 3, out);
    converter.convert(channels, 2, 3, out);
    // The last value is -32768 steps times 65536. It is spelled as the limit because 32768 << 16
    // does not fit a 32-bit int.
    const std::int32_t expected[] = {1 << 16,    -(1 << 16),  2 << 16,
                                     -(2 << 16), 32767 << 16, std::numeric_limits<std::int32_t>::min()};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(out[i], expected[i]) << "sample " << i;
    // Each call clips 2.0 on the left and -2.0 on the right, so two calls make 4.
    EXPECT_EQ(converter.clippedSamples(), 4u);
}

} // namespace
