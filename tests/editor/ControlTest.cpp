/*
 * Checks what controls share: how value and drawn value decide when a repaint is due, how a value
 * is brought into its range, who holds a bitmap reference, how a control reaches the editor's idle
 * cycle, and which clicks and pixels it lets through. The tests of plain state drive a
 * PlainControl on the stack with no frame. Those that need bitmaps, clicks or the editor build on
 * ControlFixture and read its log to see what was reported. Controls that are released or given to
 * the frame are made with new, because their last release deletes them.
 */
#include <limits>

#include "ControlFixture.h"
#include "editor/GuiSplashPanel.h"
#include "editor/GuiToggleButton.h"

namespace {

// The least a control can be: it counts its paintings.
class PlainControl : public GuiControl {
  public:
    // Both pointers may stay null, which gives a control without bitmap or observer. The tag 7 is
    // read back by the starting-value test.
    explicit PlainControl(GuiBitmap* background = nullptr, ControlObserver* observer = nullptr)
        : GuiControl({10, 20, 30, 40}, observer, 7, background)
    {
    }
    // setNeedsRepaint(false) brings the drawn value up to the value. Without it the control would
    // stay due, repaintIfNeeded would paint at every call, and the count of paintings would show
    // nothing.
    void paint(PaintContext& /*context*/) override
    {
        ++paintings;
        setNeedsRepaint(false);
    }
    int paintings = 0;
};

} // namespace

TEST(GuiControl, NewControlHoldsTheStartingValuesAndIsDueForItsFirstPainting)
{
    PlainControl control;
    EXPECT_EQ(control.getValue(), 0.0f);
    EXPECT_EQ(control.getDrawnValue(), 1.0f);
    EXPECT_EQ(control.getDefaultValue(), 0.5f);
    EXPECT_EQ(control.getMin(), 0.0f);
    EXPECT_EQ(control.getMax(), 1.0f);
    EXPECT_EQ(control.getTag(), 7);
    EXPECT_EQ(control.getBackground(), nullptr);
    // The one reference belongs to whoever created the control, so a single release() without a
    // retain() before it deletes a control made with new.
    EXPECT_EQ(control.refCount(), 1);
    // The flag is down, so the first painting is due to the two differing values alone.
    EXPECT_FALSE(control.repaintPending);
    EXPECT_TRUE(control.needsRepaint()) << "value 0 differs from the drawn 1";
}

TEST(GuiControl, AStoredValueOtherThanThePaintedOneMakesTheControlDue)
{
    PlainControl control;
    // A context with neither frame nor device is enough here, as PlainControl's paint does not
    // touch it.
    PaintContext context(nullptr, nullptr, nullptr);
    control.repaintIfNeeded(context);
    EXPECT_EQ(control.paintings, 1);
    EXPECT_FALSE(control.needsRepaint());

    // The first painting has moved the drawn value from 1 to 0, so storing 0 leaves the two equal,
    // while 0.25 sets them apart.
    control.setValue(0.0f);
    EXPECT_FALSE(control.needsRepaint()) << "the same value again";
    control.setValue(0.25f);
    EXPECT_TRUE(control.needsRepaint());
    EXPECT_FALSE(control.repaintPending) << "setValue raises no flag";
    control.repaintIfNeeded(context);
    // By this second call the drawn value is 0.25 like the value, so nothing is painted and the
    // count stops at 2 instead of reaching 3.
    control.repaintIfNeeded(context);
    EXPECT_EQ(control.paintings, 2) << "painted once for the change";
    EXPECT_EQ(control.getDrawnValue(), 0.25f);

    // setNeedsRepaint(true) moves drawnValue off value, whatever value is.
    struct Case {
        float value, drawn;
    };
    // The drawn value normally becomes -1. For a value of -1 that would leave both equal and the
    // control not due, so 0 is taken instead.
    for (const Case c : {Case{0.25f, -1.0f}, Case{-1.0f, 0.0f}, Case{0.0f, -1.0f}}) {
        control.setValue(c.value);
        control.setNeedsRepaint(true);
        EXPECT_EQ(control.getDrawnValue(), c.drawn) << c.value;
        EXPECT_TRUE(control.repaintPending);
        control.setNeedsRepaint(false);
        EXPECT_EQ(control.getDrawnValue(), c.value);
        EXPECT_FALSE(control.needsRepaint()) << c.value;
    }
}

TEST(GuiControl, SettersOnlyStoreAndClampValueBringsTheValueIntoRange)
{
    PlainControl control;
    // Settles the new control first. It starts out due, and the check after the setters would
    // otherwise fail whatever they did.
    control.setNeedsRepaint(false);
    control.setMin(-2.0f);
    control.setMax(3.0f);
    control.setDefaultValue(0.75f);
    control.setTag(12);
    EXPECT_FALSE(control.needsRepaint()) << "no setter but setValue can make the control due";
    EXPECT_EQ(control.getDefaultValue(), 0.75f);
    EXPECT_EQ(control.getTag(), 12);
    control.setDrawnValue(0.5f);
    EXPECT_EQ(control.getDrawnValue(), 0.5f);

    struct Case {
        float min, max, value, clamped;
    };
    // The last row has its limits reversed: 2 is above max 0 and becomes 0, without then being
    // lifted to min 1. The value -1 is not above max 0, but it is below min 1 and becomes 1.
    const Case cases[] = {
        {0.0f, 1.0f, 2.0f, 1.0f},  {0.0f, 1.0f, -0.5f, 0.0f},
        {0.0f, 1.0f, 0.5f, 0.5f},  {0.0f, 1.0f, 1.0f, 1.0f},
        {0.0f, 1.0f, 0.0f, 0.0f},  {-2.0f, 3.0f, -7.0f, -2.0f},
        {-2.0f, 3.0f, 9.0f, 3.0f}, {0.0f, 1.0f, std::numeric_limits<float>::infinity(), 1.0f},
        {1.0f, 0.0f, 2.0f, 0.0f},  {1.0f, 0.0f, -1.0f, 1.0f}, // min above max: max is tried first
    };
    for (const Case& c : cases) {
        control.setMin(c.min);
        control.setMax(c.max);
        control.setValue(c.value);
        EXPECT_EQ(control.getValue(), c.value) << "setValue stores a value outside the range";
        control.clampValue();
        EXPECT_EQ(control.getValue(), c.clamped) << c.value << " in [" << c.min << ", " << c.max << "]";
    }
}

TEST_F(ControlFixture, TheControlHoldsExactlyOneReferenceToItsBackground)
{
    // Each HeldBitmap accounts for one reference, so a count of 2 means that the control holds one
    // as well, and 1 means that it holds none.
    HeldBitmap first(1003);
    HeldBitmap second(1004);
    auto* control = new PlainControl(first.bitmap);
    EXPECT_EQ(first.bitmap->referenceCount, 2);

    control->setBackground(first.bitmap);
    EXPECT_EQ(first.bitmap->referenceCount, 2) << "the bitmap it already holds";
    control->setBackground(second.bitmap);
    EXPECT_EQ(first.bitmap->referenceCount, 1);
    EXPECT_EQ(second.bitmap->referenceCount, 2);
    EXPECT_EQ(control->getBackground(), second.bitmap);
    control->setBackground(nullptr);
    EXPECT_EQ(second.bitmap->referenceCount, 1);
    EXPECT_EQ(control->getBackground(), nullptr);
    // Set once more so that the control has a reference to drop when it is deleted: 2 before the
    // release, 1 after it.
    control->setBackground(second.bitmap);

    control->release(); // deletes the control, which drops its one reference
    EXPECT_EQ(first.bitmap->referenceCount, 1);
    EXPECT_EQ(second.bitmap->referenceCount, 1);

    // Handing back a bitmap of which the control holds the only reference
    // keeps it alive (its handle is deleted with it).
    auto* only = new GuiBitmap(1005);
    // Copied out now because the bitmap object no longer exists after its last release, when the
    // handle is looked at again.
    const HBITMAP handle = only->handle;
    auto* holder = new PlainControl(only);
    only->release();
    // The count is 1 at this point. Releasing the old bitmap before retaining the new one would
    // take it to 0 and delete the very bitmap being set.
    holder->setBackground(only);
    EXPECT_EQ(GetObjectType(handle), DWORD(OBJ_BITMAP));
    holder->release();
    EXPECT_EQ(GetObjectType(handle), 0u) << "gone with its last reference";

    // Without a background nothing is retained or released.
    auto* bare = new PlainControl();
    bare->release();
    EXPECT_EQ(second.bitmap->referenceCount, 1);
}

TEST_F(ControlFixture, RunEditorIdleReachesTheEditorOnlyThroughTheOwnerFrame)
{
    auto* control = new PlainControl();
    control->runEditorIdle();
    EXPECT_TRUE(log.empty()) << "no frame, no idle cycle";

    ASSERT_TRUE(frame->addChild(control));
    // The same call as before, with the parent frame as the one difference, now leads to the
    // editor.
    control->runEditorIdle();
    EXPECT_EQ(log.events, EventLog{"idle"});
}

TEST_F(ControlFixture, OnlyTheLeftButtonOfAMouseThatIsAcceptedEditsAControl)
{
    HeldBitmap about(1002);
    auto* button = new GuiToggleButton({0, 0, 33, 16}, &observer, 4, nullptr);
    auto* panel = new GuiSplashPanel({11, 7, 82, 22}, &observer, 0, about.bitmap, frameRect, {0, 0});
    ASSERT_TRUE(frame->addChild(button));
    ASSERT_TRUE(frame->addChild(panel));

    GuiControl* controls[] = {button, panel};
    for (GuiControl* control : controls) {
        // These clicks come while the mouse is still enabled, so the choice of button alone can
        // refuse them. The left click further down comes with the mouse switched off, so there the
        // switch alone can.
        for (Button other : {Button::right, Button::middle}) {
            click(*control, other);
            EXPECT_EQ(control->getValue(), 0.0f) << control->getTag();
        }
        control->enableMouse(false);
        click(*control, Button::left);
        EXPECT_EQ(control->getValue(), 0.0f) << control->getTag();
    }
    EXPECT_TRUE(log.empty()) << "no edit reported, nobody told";
    EXPECT_EQ(frame->modalChild(), nullptr);
    // A panel that had shown itself would have taken frameRect as its bounds. The right edge 82 is
    // still that of its hot spot.
    GuiRect bounds{};
    panel->getBounds(bounds);
    EXPECT_EQ(bounds.right, 82);
}

TEST_F(ControlFixture, TransparentControlsLeaveOutTheKeyColourOfTheirBitmap)
{
    constexpr std::uint32_t fill = 0x123456;
    HeldBitmap looks(1003);
    HeldBitmap about(1002);
    const GuiRect buttonArea{4, 6, 37, 22};
    const GuiRect panelArea{2, 3, 42, 33};
    GuiToggleButton button(buttonArea, nullptr, 4, looks.bitmap);
    GuiSplashPanel panel({11, 7, 82, 22}, nullptr, 0, about.bitmap, panelArea, {100, 60});
    // The area is where the pixels land on the surface, and the source is the bitmap position that
    // its top left corner comes from.
    struct Case {
        GuiControl& control;
        GuiBitmap& bitmap;
        GuiRect area;
        GuiPoint source;
    };
    // At value 1 the button draws its second look, which starts at row 16, one look's height down.
    // The panel starts at the offset it was constructed with.
    const Case cases[] = {
        {button, *looks.bitmap, buttonArea, {0, 16}},
        {panel, *about.bitmap, panelArea, {100, 60}},
    };
    MemorySurface surface(48, 40, fill);
    for (const Case& c : cases) {
        // Key out the colour of the first pixel drawn, so some pixels are
        // surely left out.
        const PixelImage reference = pixelsOf(c.bitmap);
        const std::uint32_t key = reference.at(c.source.x, c.source.y);
        // Splits the packed pixel into bytes from the high one down: 0x123456 would give 0x12,
        // 0x34 and 0x56.
        c.bitmap.setKeyColor({std::uint8_t(key >> 16), std::uint8_t(key >> 8), std::uint8_t(key), 0});
        c.control.setTransparent(true);
        // At value 0 the panel would paint nothing and the button would draw its other look, from
        // row 0.
        c.control.setValue(1.0f);
        // The panel's area covers the button's, so without a fresh fill its left-out pixels would
        // show the button painted before it.
        surface.fill(fill);
        PaintContext context(nullptr, surface.deviceContext(), nullptr);
        c.control.paint(context);

        std::int32_t keyed = 0;
        std::int32_t wrong = 0;
        for (std::int32_t y = c.area.top; y < c.area.bottom; ++y) {
            for (std::int32_t x = c.area.left; x < c.area.right; ++x) {
                // Maps a surface position back to the bitmap: for the button, (5, 7) reads (0 + 5
                // - 4, 16 + 7 - 6), which is (1, 17).
                const std::uint32_t drawn =
                    reference.at(c.source.x + x - c.area.left, c.source.y + y - c.area.top);
                keyed += drawn == key;
                // A pixel in the key colour must still show the fill, and another one must show
                // the bitmap's own colour.
                wrong += surface.at(x, y) != (drawn == key ? fill : drawn);
            }
        }
        EXPECT_GT(keyed, 0);
        EXPECT_EQ(wrong, 0) << c.control.getTag();
    }
}
