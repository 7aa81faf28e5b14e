// The report's measurements on signals whose answers are known.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "tools/stipple/ErrorStatistics.h"
#include "tools/stipple/PowerSpectrum.h"
#include "tools/stipple/TestSignal.h"

namespace {

const double pi = std::acos(-1.0);

TEST(ErrorStatistics, SplitsTheErrorIntoBiasAndNoiseInSteps)
{
    ErrorStatistics statistics(16);
    // One step of a 16-bit word on a scale of -1 to 1. The samples and their errors are exact in
    // float, which is why tolerances of 1e-9 hold.
    const float step = std::ldexp(1.0f, -15);
    // Errors of +1 and -3 steps: bias -1, noise 2, total sqrt(5).
    for (int i = 0; i < 1000; ++i) {
        statistics.add(0.25f, 0.25f + step);
        statistics.add(-0.5f, -0.5f - 3.0f * step);
    }
    EXPECT_EQ(statistics.samples(), 2000u);
    // Worked out: (1 - 3) / 2 = -1; both errors lie 2 from that mean, so the noise is 2; the total
    // is sqrt((1 + 9) / 2), or sqrt(1 + 4) from bias and noise.
    EXPECT_NEAR(statistics.bias(), -1.0, 1e-9);
    EXPECT_NEAR(statistics.noiseRms(), 2.0, 1e-9);
    EXPECT_NEAR(statistics.totalRms(), std::sqrt(5.0), 1e-9);
    EXPECT_NEAR(statistics.peak(), 3.0, 1e-9);
}

TEST(PowerSpectrum, ShowsAFullScaleSineAtZeroDecibels)
{
    PowerSpectrum spectrum(2, false);
    const int bin = 100; // a whole number of cycles per segment
    for (int i = 0; i < 4 * PowerSpectrum::segmentFrames; ++i) {
        double sample = std::sin(2.0 * pi * bin * i / PowerSpectrum::segmentFrames);
        spectrum.add(0, sample);
        spectrum.add(1, 0.5 * sample);
    }
    spectrum.finish();
    std::vector<double> levels = spectrum.levelsDb();
    // Averaged over the two channels: (1 + 1/4) / 2 of full scale's power.
    EXPECT_NEAR(levels[bin], 10.0 * std::log10(0.625), 0.01);
    // Five bins from the tone hardly any of its power may have leaked.
    EXPECT_LT(levels[bin + 5], -100.0);
    EXPECT_NEAR(spectrum.shareAbove(0.84), 0.0, 1e-9);
}

TEST(PowerSpectrum, WhiteNoiseLiesAtItsReferenceLevelInEveryBin)
{
    // Uniform noise on [-1, 1): RMS 1/sqrt(3). The plot's reference line is
    // this level, so it must be what the curves show for such noise.
    PowerSpectrum spectrum(1, false);
    // A fixed start value makes the same noise on every run; the unsigned arithmetic wraps modulo
    // 2^32 by definition.
    std::uint32_t state = 1;
    for (int i = 0; i < 200 * PowerSpectrum::segmentFrames; ++i) {
        state = state * 1664525u + 1013904223u;
        // Dividing by 2^31 maps the 32-bit state to 0 up to 2, and the subtraction moves that to
        // [-1, 1).
        spectrum.add(0, static_cast<double>(state) / 2147483648.0 - 1.0);
    }
    spectrum.finish();
    const double reference = spectrum.whiteNoiseLevelDb(1.0 / std::sqrt(3.0));
    std::vector<double> levels = spectrum.levelsDb();
    double sum = 0.0;
    // Powers are averaged, not decibels, because a mean of decibels would come out too low for
    // noise. Ten bins are left out at each end, hence the divisor bins() - 20.
    for (int k = 10; k < spectrum.bins() - 10; ++k)
        sum += std::pow(10.0, levels[k] / 10.0);
    EXPECT_NEAR(10.0 * std::log10(sum / (spectrum.bins() - 20)), reference, 0.1);
    EXPECT_NEAR(spectrum.whiteNoiseLevelDb(std::ldexp(1.0, -15)), -118.65, 0.01); // one step at 16 bits
}

TEST(PowerSpectrum, PutsAlternatingNoiseAboveTheBandEdgeAndDropsTheMean)
{
    PowerSpectrum spectrum(1, true);
    // The offset has a power of 0.25 and the tone only 0.000001, so the share below can pass 0.999
    // only if the mean has been removed. The 100 extra frames leave the last segment incomplete.
    for (int i = 0; i < 3 * PowerSpectrum::segmentFrames + 100; ++i)
        spectrum.add(0, 0.5 + ((i % 2) ? 0.001 : -0.001)); // an offset and a tone at Nyquist
    spectrum.finish();
    EXPECT_GT(spectrum.shareAbove(0.84), 0.999);
}

TEST(PowerSpectrum, ZeroPadsAFileShorterThanOneSegment)
{
    PowerSpectrum spectrum(1, false);
    for (int i = 0; i < 1000; ++i)
        spectrum.add(0, std::sin(2.0 * pi * i / 8.0));
    spectrum.finish();
    std::vector<double> levels = spectrum.levelsDb();
    int peak = static_cast<int>(std::max_element(levels.begin(), levels.end()) - levels.begin());
    // A period of 8 samples fits segmentFrames / 8 times into a segment. Padding with zeros widens
    // the peak but must not move it.
    EXPECT_EQ(peak, PowerSpectrum::segmentFrames / 8);
}

TEST(TestSignal, IsAQuietSineThatEndsInDigitalSilence)
{
    TestSignal signal;
    // Two interleaved channels, so two samples per frame.
    std::vector<float> samples(static_cast<std::size_t>(signal.frames() * 2));
    // The result counts frames, not samples. This one read takes the whole signal, so the next
    // finds nothing left.
    ASSERT_EQ(signal.read(samples.data(), samples.size()), static_cast<std::size_t>(signal.frames()));
    EXPECT_EQ(signal.read(samples.data(), 1), 0u);

    float peak = 0.0f;
    for (float sample : samples)
        peak = std::max(peak, std::fabs(sample));
    EXPECT_NEAR(20.0 * std::log10(peak), TestSignal::levelDb, 0.01);

    const std::int64_t silenceStart =
        std::llround((TestSignal::steadySeconds + TestSignal::fadeSeconds) * TestSignal::rate);
    for (std::int64_t i = silenceStart * 2; i < signal.frames() * 2; ++i)
        ASSERT_EQ(samples[static_cast<std::size_t>(i)], 0.0f) << "sample " << i;
    // 100 frames before the silence the fade must still be audible in the data; a signal that went
    // silent too early would pass the loop above.
    EXPECT_NE(samples[static_cast<std::size_t>(silenceStart * 2 - 2 * 100)], 0.0f);
    // Left and right must be identical.
    for (std::size_t i = 0; i < samples.size(); i += 2)
        ASSERT_EQ(samples[i], samples[i + 1]);
}

} // namespace
