/*
 * Replays the gate's decision for each input frame and records the stretches passed through.
 * Frames must arrive in order and one call each, since the position is counted here; finish() then
 * closes a last open span.
 */
#include "tools/stipple/GateTracker.h"

bool GateTracker::dithers(const float* samples, int channelCount)
{
    std::int64_t now = frame++;
    if (!enabled)
        return true;
    bool signal = false;
    for (int c = 0; c < channelCount; ++c)
        signal = signal || static_cast<double>(samples[c]) > threshold;
    if (signal) {
        hold = holdFrames;
        if (open) {
            open = false;
            spans.back().endFrame = now;
        }
        return true;
    }
    // If the last signal is at frame 100, the next holdFrames frames are still dithered and the
    // span opens at 101 + holdFrames.
    if (hold > 0) {
        --hold;
        return true;
    }
    if (!open) {
        open = true;
        spans.push_back({now, now});
    }
    return false;
}

void GateTracker::finish()
{
    if (open) {
        open = false;
        spans.back().endFrame = frame;
    }
}
