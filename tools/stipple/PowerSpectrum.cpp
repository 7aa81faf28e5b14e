/*
 * Gathers samples per channel into segments, then windows and transforms each full one and adds
 * its squared magnitudes to a sum shared by all channels. add starts runSegment when a channel's
 * buffer fills, and finish has to come before the results are read. The transform buffers belong
 * to the object, so one object must not be fed from two threads at once.
 */
#include "tools/stipple/PowerSpectrum.h"

#include <cmath>
#include <mutex>
#include <numeric>

namespace {

// FFTW's planner is not thread-safe; running a plan is.
std::mutex plannerLock;

} // namespace

PowerSpectrum::PowerSpectrum(int channels, bool removeMean)
    : channels(channels), removeMean(removeMean), window(segmentFrames), pending(channels),
      power(segmentFrames / 2 + 1, 0.0)
{
    const double pi = std::acos(-1.0);
    for (int i = 0; i < segmentFrames; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2.0 * pi * i / segmentFrames);
    for (auto& segment : pending)
        segment.reserve(segmentFrames);
    std::lock_guard<std::mutex> planning(plannerLock);
    fftIn = fftw_alloc_real(segmentFrames);
    // The spectrum of real input is symmetric, so 4096 samples need just 2049 bins.
    fftOut = fftw_alloc_complex(segmentFrames / 2 + 1);
    plan = fftw_plan_dft_r2c_1d(segmentFrames, fftIn, fftOut, FFTW_ESTIMATE);
}

PowerSpectrum::~PowerSpectrum()
{
    // Destroying a plan is not thread-safe either, so it takes the planner's lock.
    std::lock_guard<std::mutex> planning(plannerLock);
    fftw_destroy_plan(plan);
    fftw_free(fftOut);
    fftw_free(fftIn);
}

void PowerSpectrum::add(int channel, double sample)
{
    std::vector<double>& segment = pending[channel];
    segment.push_back(sample);
    if (segment.size() == segmentFrames)
        runSegment(channel);
}

void PowerSpectrum::finish()
{
    // Leftovers are dropped once a segment has run: 5000 frames give one segment per channel and
    // leave 904 samples unused.
    if (segments > 0)
        return;
    for (int c = 0; c < channels; ++c) {
        if (pending[c].empty())
            continue;
        pending[c].resize(segmentFrames, 0.0);
        runSegment(c);
    }
}

void PowerSpectrum::runSegment(int channel)
{
    std::vector<double>& segment = pending[channel];
    double mean = removeMean ? std::accumulate(segment.begin(), segment.end(), 0.0) / segmentFrames : 0.0;
    for (int i = 0; i < segmentFrames; ++i)
        fftIn[i] = (segment[i] - mean) * window[i];
    fftw_execute(plan);
    for (int k = 0; k < bins(); ++k)
        power[k] += fftOut[k][0] * fftOut[k][0] + fftOut[k][1] * fftOut[k][1];
    // Clearing keeps the reserved capacity, so the next segment fills without allocating.
    segment.clear();
    ++segments;
}

double PowerSpectrum::fullScalePower() const
{
    // A sine of amplitude A gives a peak |X| of A * sum(window) / 2.
    double half = std::accumulate(window.begin(), window.end(), 0.0) / 2.0;
    // The window sums to 2048, so this is 1024^2 = 1048576.
    return half * half;
}

double PowerSpectrum::whiteNoiseLevelDb(double rms) const
{
    // White noise of variance s^2 gives every bin an expected |X|^2 of
    // s^2 * sum(window^2).
    double energy = std::inner_product(window.begin(), window.end(), window.begin(), 0.0);
    // The squared window sums to 1536, so an RMS of 1 gives 10 * log10(1536 / 1048576), about
    // -28.3 dB.
    return 10.0 * std::log10(rms * rms * energy / fullScalePower());
}

std::vector<double> PowerSpectrum::levelsDb() const
{
    const double fullScale = fullScalePower();
    std::vector<double> levels(bins());
    for (int k = 0; k < bins(); ++k) {
        double mean = segments ? power[k] / static_cast<double>(segments) : 0.0;
        // With zero power or no segments this is log10(0), hence -inf.
        levels[k] = 10.0 * std::log10(mean / fullScale);
    }
    return levels;
}

double PowerSpectrum::shareAbove(double fraction) const
{
    double total = 0.0, above = 0.0;
    for (int k = 0; k < bins(); ++k) {
        total += power[k];
        // bins() - 1 is the Nyquist bin, 2048: a fraction of 0.84 puts the limit at 1720.32, so
        // bins 1721 to 2048 count.
        if (static_cast<double>(k) > fraction * (bins() - 1))
            above += power[k];
    }
    return total > 0.0 ? above / total : 0.0;
}
