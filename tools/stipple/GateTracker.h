// Follows the effect's silence gate from the input, frame by frame, so the
// report can say where it opened and closed and check that the effect
// passed the silence through untouched there. The gate stays closed
// (dithering) while a sample above the threshold arrived within the last
// holdFrames frames; a negative sample never counts as signal.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp/SilenceGate.h"

class GateTracker {
  public:
    static constexpr double threshold = kSignalThreshold;
    static constexpr int holdFrames = kHoldFrames;

    struct OpenSpan {
        std::int64_t firstFrame; // the first frame passed through
        std::int64_t endFrame;   // one past the last; the file's end when it stayed open
    };

    explicit GateTracker(bool enabled) : enabled(enabled) {}

    // Answers whether the effect dithers this frame (false: it passes the
    // input through). channels holds one sample per channel.
    bool dithers(const float* samples, int channelCount);
    // Closes a span still open at the end of the file.
    void finish();

    const std::vector<OpenSpan>& openSpans() const { return spans; }

  private:
    bool enabled;
    int hold = holdFrames;
    bool open = false;
    std::int64_t frame = 0;
    std::vector<OpenSpan> spans;
};
