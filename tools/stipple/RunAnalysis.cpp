#include "tools/stipple/RunAnalysis.h"

RunAnalysis::RunAnalysis(const EffectSettings& settings, int channels)
    : gateTracker(settings.nullGuard), errorStatistics(settings.wordBits), inputPower(channels, false),
      outputPower(channels, false), errorPower(channels, true)
{
}

void RunAnalysis::add(const float* const* inputs, const float* const* outputs, int channelCount,
                      std::size_t frames)
{
    constexpr int maxChannels = 2;
    float frame[maxChannels];
    for (std::size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channelCount; ++c)
            frame[c] = inputs[c][i];
        bool dithers = gateTracker.dithers(frame, channelCount);
        bool changed = false;
        for (int c = 0; c < channelCount; ++c) {
            float x = inputs[c][i], y = outputs[c][i];
            inputPower.add(c, x);
            outputPower.add(c, y);
            errorPower.add(c, static_cast<double>(y) - static_cast<double>(x));
            if (dithers)
                errorStatistics.add(x, y);
            changed = changed || !(y == x);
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
