/*
 * Passes each frame once through the gate tracker, the error statistics and the three spectra. The
 * tracker is asked first, because its answer decides whether the frame's error enters the
 * statistics or a change counts against the open gate.
 */
#include "tools/stipple/RunAnalysis.h"

#include <cmath>

namespace {

double finiteOrZero(double sample)
{
    // A single NaN would spread through its whole segment and stay in the summed power.
    return std::isfinite(sample) ? sample : 0.0;
}

} // namespace

RunAnalysis::RunAnalysis(const EffectSettings& settings, int channels)
    : gateTracker(settings.nullGuard), errorStatistics(settings.wordBits), inputPower(channels, false),
      outputPower(channels, false), errorPower(channels, true)
{
}

void RunAnalysis::add(const float* const* inputs, const float* const* outputs, const float* const* written,
                      int channelCount, std::size_t frames)
{
    // channelCount must not exceed this, the size of the frame buffer.
    constexpr int maxChannels = 2;
    float frame[maxChannels];
    for (std::size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channelCount; ++c)
            frame[c] = inputs[c][i];
        bool dithers = gateTracker.dithers(frame, channelCount);
        bool changed = false;
        for (int c = 0; c < channelCount; ++c) {
            float x = inputs[c][i], y = written[c][i];
            bool finite = std::isfinite(x) && std::isfinite(y);
            inputPower.add(c, finiteOrZero(x));
            outputPower.add(c, finiteOrZero(y));
            // The error spectrum takes in the frames of an open gate too, unlike the statistics
            // below.
            errorPower.add(c, finite ? static_cast<double>(y) - static_cast<double>(x) : 0.0);
            if (dithers && finite)
                errorStatistics.add(x, y);
            // One changed channel is enough, and a NaN output for a finite input counts as
            // changed.
            changed = changed || (std::isfinite(x) && !(outputs[c][i] == x));
        }
        if (dithers)
            ++dithered;
        else if (changed)
            ++changedOpenFrames;
    }
}

void RunAnalysis::finish()
{
    gateTracker.finish();
    inputPower.finish();
    outputPower.finish();
    errorPower.finish();
}
