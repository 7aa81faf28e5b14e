/*
 * Feeds constant stereo frames to a GateTracker and checks which of them the gate lets through
 * undithered. The spans it reports are checked against the same counts, after finish.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "dsp/SilenceGate.h"
#include "tools/stipple/GateTracker.h"

namespace {

// Feeds frames of (left, right) and answers the frames the gate passed.
int passedFrames(GateTracker& gate, float left, float right, int frames)
{
    int passed = 0;
    const float frame[] = {left, right};
    for (int i = 0; i < frames; ++i)
        passed += gate.dithers(frame, 2) ? 0 : 1;
    return passed;
}

TEST(GateTracker, OpensAfterElevenThousandSilentFramesAndClosesOnSignal)
{
    GateTracker gate(true);
    EXPECT_EQ(passedFrames(gate, 0.0f, 0.0f, kHoldFrames), 0);
    EXPECT_EQ(passedFrames(gate, 0.0f, 0.0f, 500), 500);
    EXPECT_EQ(passedFrames(gate, 0.0f, 0.25f, 1), 0); // either channel re-arms
    // One frame more than the hold, so exactly one passes.
    EXPECT_EQ(passedFrames(gate, 0.0f, 0.0f, 11001), 1);
    // The second span is still open here, and finish ends it.
    gate.finish();
    ASSERT_EQ(gate.openSpans().size(), 2u);
    // 11000 held and 500 passed frames end the first span at 11500, exclusive. Frame 11500 is the
    // signal, so the count restarts at 11501.
    EXPECT_EQ(gate.openSpans()[0].firstFrame, kHoldFrames);
    EXPECT_EQ(gate.openSpans()[0].endFrame, 11500);
    EXPECT_EQ(gate.openSpans()[1].firstFrame, 11501 + kHoldFrames);
    EXPECT_EQ(gate.openSpans()[1].endFrame, 11501 + 11001);
}

TEST(GateTracker, CountsOnlySamplesAboveTheThresholdAsSignal)
{
    const struct {
        float sample;
        bool signal;
    } cases[] = {
        {std::ldexp(1.0f, -23), true}, // just above 1.19209e-07
        {1.0e-7f, false},
        {-0.5f, false}, // negative samples never count
        {0.5f, true},
    };
    for (const auto& c : cases) {
        GateTracker gate(true);
        // The hold is used up exactly, so the next frame passes unless it counts as signal.
        passedFrames(gate, 0.0f, 0.0f, kHoldFrames);
        EXPECT_EQ(passedFrames(gate, c.sample, c.sample, 1), c.signal ? 0 : 1) << c.sample;
    }
}

TEST(GateTracker, DithersEverythingWhenTheGateIsOff)
{
    GateTracker gate(false);
    // 30000 frames are well beyond the hold.
    EXPECT_EQ(passedFrames(gate, 0.0f, 0.0f, 30000), 0);
    gate.finish();
    EXPECT_TRUE(gate.openSpans().empty());
}

} // namespace
