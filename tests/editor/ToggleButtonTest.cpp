/*
 * Clicks and paints a two-state button and checks its value, the reported events and the pixels. A
 * click makes the value 1 if its whole part is 0, and 0 otherwise, whereas painting asks whether
 * the value is exactly zero; 0.5 therefore shows the lower half and still flips to 1. Edit reports
 * and the idle cycle need a frame, the change report needs an observer, and all of them land in
 * one shared log whose order the tests compare.
 */
#include <limits>

#include "ControlFixture.h"
#include "editor/GuiToggleButton.h"

namespace {

constexpr std::uint32_t fill = 0x123456;    // no pixel of the artwork
constexpr GuiRect buttonRect{4, 6, 37, 22}; // bitmap 1003 is 33 x 32: 33 x 16 per look

} // namespace

TEST_F(ControlFixture, AClickFlipsTheWholePartOfTheValue)
{
    struct Case {
        float before, after;
    };
    // The fraction is cut off towards zero: -0.5 has the whole part 0 and becomes 1, while -1.0
    // and 1.5 have a whole part other than 0 and become 0. NaN counts as not zero.
    const Case cases[] = {
        {0.0f, 1.0f},
        {1.0f, 0.0f},
        {0.5f, 1.0f},
        {1.5f, 0.0f},
        {-0.5f, 1.0f},
        {-1.0f, 0.0f},
        {0.999f, 1.0f},
        {1e30f, 0.0f}, // beyond any integer: still a defined flip
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    auto* button = new GuiToggleButton(buttonRect, &observer, 5, nullptr);
    ASSERT_TRUE(frame->addChild(button));
    for (const Case& c : cases) {
        button->setValue(c.before);
        click(*button);
        EXPECT_EQ(button->getValue(), c.after) << c.before;
    }
}

TEST_F(ControlFixture, AClickBracketsTheFlipTheIdleCycleAndTheObserverInOneEdit)
{
    auto* button = new GuiToggleButton(buttonRect, &observer, 5, nullptr);
    ASSERT_TRUE(frame->addChild(button));
    click(*button);
    EXPECT_EQ(log.events, (EventLog{"begin 5", "idle", "changed 5 1.0", "end 5"}));

    log.clear();
    // The vector is a temporary that lives until the call has returned. From here on the edit is
    // reported for the linked tags 2 and 0, while the observer still hears the button's own tag 5.
    ASSERT_TRUE(frame->linkTag(5, 2, std::vector<std::int32_t>{2, 0}.data()));
    click(*button);
    EXPECT_EQ(log.events, (EventLog{"begin 2", "begin 0", "idle", "changed 5 0.0", "end 2", "end 0"}));
}

TEST_F(ControlFixture, AButtonWithoutObserverOrFrameStillFlips)
{
    auto* unobserved = new GuiToggleButton(buttonRect, nullptr, 3, nullptr);
    ASSERT_TRUE(frame->addChild(unobserved));
    click(*unobserved);
    EXPECT_EQ(unobserved->getValue(), 1.0f);
    EXPECT_EQ(log.events, (EventLog{"begin 3", "idle", "end 3"}));

    log.clear();
    // Has an observer but was not added to a frame, the reverse of the button above.
    GuiToggleButton loose(buttonRect, &observer, 3, nullptr);
    click(loose);
    EXPECT_EQ(loose.getValue(), 1.0f);
    EXPECT_EQ(log.events, EventLog{"changed 3 1.0"}) << "no frame: no edit reports, no idle cycle";
}

TEST_F(ControlFixture, TheButtonPaintsItsUpperHalfAtExactlyZeroAndItsLowerHalfOtherwise)
{
    HeldBitmap looks(1003);
    const PixelImage reference = pixelsOf(*looks.bitmap);
    const GuiRect upper{0, 0, 33, 16};
    const GuiRect lower{0, 16, 33, 32};
    // If both halves looked alike, the comparisons below could not tell which one was painted.
    ASSERT_GT(compareRegion(reference, {0, 0}, reference, lower).count, 0) << "the two looks differ";

    struct Case {
        float value;
        const GuiRect& look;
    };
    // Negative zero compares equal to zero and gives the upper half; 1e-30 is tiny but not zero
    // and gives the lower one.
    const Case cases[] = {
        {0.0f, upper},  {-0.0f, upper},  {1.0f, lower}, {0.5f, lower},
        {-1.0f, lower}, {1e-30f, lower}, {2.0f, lower},
    };
    MemorySurface surface(48, 32, fill);
    GuiToggleButton button(buttonRect, &observer, 4, looks.bitmap);
    for (const Case& c : cases) {
        surface.fill(fill);
        button.setValue(c.value);
        PaintContext context(nullptr, surface.deviceContext(), nullptr);
        button.paint(context);
        const PixelImage painted = surface.image();
        EXPECT_EQ(compareRegion(painted, {buttonRect.left, buttonRect.top}, reference, c.look).count, 0)
            << c.value;
        // Counting works because the fill colour does not occur in the artwork: 48 * 32 - 33 * 16
        // = 1008 pixels must still have it.
        std::int32_t untouched = 0;
        for (std::uint32_t pixel : painted.pixels)
            untouched += pixel == fill;
        EXPECT_EQ(untouched, surface.width * surface.height - buttonRect.width() * buttonRect.height())
            << "nothing outside the bounds";
        EXPECT_FALSE(button.needsRepaint()) << c.value;
    }
    EXPECT_TRUE(log.empty()) << "painting tells nobody";
}

TEST_F(ControlFixture, AButtonWithoutBitmapPaintsNothingButRecordsItsValue)
{
    MemorySurface surface(48, 32, fill);
    GuiToggleButton button(buttonRect, &observer, 4, nullptr);
    button.setValue(1.0f);
    PaintContext context(nullptr, surface.deviceContext(), nullptr);
    button.paint(context);
    // Painting without a bitmap still counts as painted, so the button does not keep asking for a
    // repaint.
    EXPECT_EQ(button.getDrawnValue(), 1.0f);
    EXPECT_FALSE(button.needsRepaint());
    const PixelImage painted = surface.image();
    for (std::uint32_t pixel : painted.pixels)
        ASSERT_EQ(pixel, fill);
}
