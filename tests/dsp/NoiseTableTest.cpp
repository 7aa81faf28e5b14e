// Measures the committed noise table itself: grid, level, histogram,
// spectrum, correlations and the runs at the block ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dsp/NoiseTable.h"

namespace {

constexpr int N = kNoiseBlockLength;
const double kPi = std::acos(-1.0);

int unitsOf(double entry)
{
    return static_cast<int>(std::lround(std::ldexp(entry, 20)));
}

const double* block(int b)
{
    return NoiseTable + b * N;
}

// Periodogram of one block, bins 0 to N/2 (bin k is k / (N/2) of Nyquist),
// by a plain DFT. No window: a block ends with the run that leads into the
// start of any block, so it is one period of a seamless loop.
std::vector<double> periodogram(const double* x)
{
    std::vector<double> cosines(N), sines(N);
    for (int m = 0; m < N; ++m) {
        cosines[m] = std::cos(2.0 * kPi * m / N);
        sines[m] = std::sin(2.0 * kPi * m / N);
    }
    std::vector<double> power(N / 2 + 1);
    for (int k = 0; k <= N / 2; ++k) {
        double re = 0.0, im = 0.0;
        for (int n = 0; n < N; ++n) {
            const int m = (k * n) & (N - 1);
            re += x[n] * cosines[m];
            im -= x[n] * sines[m];
        }
        // Both halves of the spectrum, so the bins add up to the energy.
        power[k] = (k == 0 || k == N / 2 ? 1.0 : 2.0) * (re * re + im * im) / N;
    }
    return power;
}

// Band of the spectrum as fractions of Nyquist, [from, to).
struct Band {
    double from;
    double to;
};
int firstBin(double fraction)
{
    return static_cast<int>(std::ceil(fraction * (N / 2)));
}

// Mean power per bin over a band; the DC bin, which holds the table's
// deliberate -0.5 mean, counts for energy but not for density.
double density(const std::vector<double>& power, Band band)
{
    const int first = std::max(1, firstBin(band.from));
    const int last = band.to >= 1.0 ? N / 2 : firstBin(band.to) - 1;
    double sum = 0.0;
    for (int k = first; k <= last; ++k)
        sum += power[k];
    return sum / (last - first + 1);
}

double correlation(const double* a, const double* b, int length)
{
    double ma = 0.0, mb = 0.0;
    for (int i = 0; i < length; ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= length;
    mb /= length;
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (int i = 0; i < length; ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return ab / std::sqrt(aa * bb);
}

TEST(NoiseTable, EveryEntryIsTheSevenDigitFormOfAWholeUnit)
{
    for (int i = 0; i < kNoiseTableLength; ++i) {
        const int n = unitsOf(NoiseTable[i]);
        ASSERT_GE(n, -128) << "entry " << i;
        ASSERT_LE(n, 127) << "entry " << i;
        char text[32];
        std::snprintf(text, sizeof text, "%.7g", std::ldexp(double(n), -20));
        ASSERT_EQ(NoiseTable[i], std::strtod(text, nullptr)) << "entry " << i;
    }
    // The seven-digit forms of the largest, smallest and smallest positive entries.
    const struct {
        int units;
        const char* text;
    } forms[] = {{127, "0.0001211166"}, {-128, "-0.0001220703"}, {1, "9.536743e-07"}};
    for (const auto& form : forms) {
        char text[32];
        std::snprintf(text, sizeof text, "%.7g", std::ldexp(double(form.units), -20));
        EXPECT_STREQ(text, form.text);
    }
}

TEST(NoiseTable, LevelAndMeanOverTheTable)
{
    double sum = 0.0, squares = 0.0;
    for (double entry : NoiseTable) {
        sum += unitsOf(entry);
        squares += double(unitsOf(entry)) * unitsOf(entry);
    }
    EXPECT_NEAR(std::sqrt(squares / kNoiseTableLength), 64.0, 0.5);
    EXPECT_NEAR(sum / kNoiseTableLength, -0.5, 0.05);
}

TEST(NoiseTable, HistogramBinsHoldTheirCounts)
{
    const std::array<int, 16> expected = {1297, 1488, 1625, 1704, 1870, 2136, 2582, 3675,
                                          3717, 2526, 2191, 1849, 1704, 1598, 1489, 1317};
    std::array<int, 16> counts{};
    for (double entry : NoiseTable)
        ++counts[(unitsOf(entry) + 128) / 16];
    EXPECT_EQ(counts, expected);
}

TEST(NoiseTable, EachBlockIsHighFrequencyNoiseWithTheGivenBandShape)
{
    const Band main{0.84, 1.0};
    struct SideBand {
        Band band;
        double lowestDb;
        double highestDb;
    };
    std::vector<SideBand> sideBands = {
        {{0.82, 0.84}, -28.0, -24.0}, {{0.80, 0.82}, -40.0, -36.0}, {{0.75, 0.80}, -46.0, -42.0}};
    // Below 0.75, checked in slices of 0.05 of Nyquist so that no part of the
    // floor may rise.
    for (double from = 0.0; from < 0.745; from += 0.05)
        sideBands.push_back({{from, from + 0.05}, -57.0, -50.0});

    for (int b = 0; b < kNoiseBlockCount; ++b) {
        SCOPED_TRACE("block " + std::to_string(b));
        const std::vector<double> power = periodogram(block(b));
        double total = 0.0, inMain = 0.0;
        for (int k = 0; k <= N / 2; ++k) {
            total += power[k];
            if (k >= firstBin(main.from))
                inMain += power[k];
        }
        EXPECT_GE(inMain / total, 0.9996);
        const double reference = density(power, main);
        for (const SideBand& side : sideBands) {
            const double db = 10.0 * std::log10(density(power, side.band) / reference);
            EXPECT_GE(db, side.lowestDb) << side.band.from << " to " << side.band.to;
            EXPECT_LE(db, side.highestDb) << side.band.from << " to " << side.band.to;
        }
        const double lagOne = correlation(block(b), block(b) + 1, N - 1);
        EXPECT_GE(lagOne, -0.96);
        EXPECT_LE(lagOne, -0.94);
    }
}

TEST(NoiseTable, BlocksAreNearlyUncorrelated)
{
    for (int a = 0; a < kNoiseBlockCount; ++a)
        for (int b = a + 1; b < kNoiseBlockCount; ++b)
            EXPECT_LE(std::abs(correlation(block(a), block(b), N)), 0.13) << a << " with " << b;
}

TEST(NoiseTable, BlocksBeginAndEndWithTheJoiningRuns)
{
    const std::array<int, 12> start = {-125, 112, -91, 62, -36, 13, -2, 1, -14, 35, -63, 90};
    const std::array<int, 12> end = {-81, 53, -28, 6, 3, -3, -12, 34, -63, 90, -113, 124};
    const std::array<int, 8> firsts = {-125, -125, -125, -124, -122, -123, -123, -125};
    const std::array<int, 8> lasts = {124, 123, 125, 122, 122, 122, 122, 125};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(unitsOf(block(0)[i]), start[i]) << i;
        EXPECT_EQ(unitsOf(block(0)[N - 12 + i]), end[i]) << i;
    }

    std::vector<int> steps; // |x[n] + x[n + 1]| inside the blocks
    for (int b = 0; b < kNoiseBlockCount; ++b) {
        SCOPED_TRACE("block " + std::to_string(b));
        const double* x = block(b);
        EXPECT_EQ(unitsOf(x[0]), firsts[b]);
        EXPECT_EQ(unitsOf(x[N - 1]), lasts[b]);
        // The opening run alternates in sign and decays; the closing run
        // mirrors it, growing.
        for (int i = 0; i < 5; ++i) {
            EXPECT_LT(x[i] * x[i + 1], 0.0) << i;
            EXPECT_GT(std::abs(x[i]), std::abs(x[i + 1])) << i;
            EXPECT_LT(x[N - 1 - i] * x[N - 2 - i], 0.0) << i;
            EXPECT_GT(std::abs(x[N - 1 - i]), std::abs(x[N - 2 - i])) << i;
        }
        for (int n = 0; n + 1 < N; ++n)
            steps.push_back(std::abs(unitsOf(x[n]) + unitsOf(x[n + 1])));
    }
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    const int typical = steps[steps.size() / 2];
    for (int from = 0; from < kNoiseBlockCount; ++from)
        for (int to = 0; to < kNoiseBlockCount; ++to)
            EXPECT_LE(std::abs(unitsOf(block(from)[N - 1]) + unitsOf(block(to)[0])), typical)
                << from << " into " << to;
}

} // namespace
