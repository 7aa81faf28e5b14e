/*
 * Checks how a splash panel changes between a small hot spot and a large display rectangle. An
 * accepted click saves the bounds, enlarges the panel, makes it the frame's modal child and sets
 * its value to 1; the next click undoes all of this. SplashPanelFixture puts a panel into a frame
 * with a backdrop and captures what each click paints, so that the pixels can be compared with the
 * two bitmaps. The last test paints a panel without a frame to check which part of its image lands
 * where.
 */
#include "ControlFixture.h"
#include "editor/GuiSplashPanel.h"

namespace {

constexpr GuiRect hotSpot{11, 7, 82, 22};

bool sameRect(const GuiRect& a, const GuiRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Returned by value, so the result outlives the local rectangle that is handed to getBounds.
GuiRect boundsOf(GuiView& view)
{
    GuiRect bounds{};
    return view.getBounds(bounds);
}

// Another view that wants to be modal.
class OtherView : public GuiView {
  public:
    OtherView() : GuiView({0, 0, 1, 1}) {}
};

} // namespace

class SplashPanelFixture : public ControlFixture {
  protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        // The frame paints this backdrop where the panel was once it hides, and the captures are
        // compared with it.
        frame->setBackdrop(backdrop.bitmap);
        ASSERT_TRUE(frame->addChild(panel));
    }

    // What the frame's window shows after a click.
    PixelImage clickAndCapture()
    {
        // Blanked before each click, so the image holds what this click painted and nothing left
        // from the one before.
        surface.fill(0);
        PaintContext context(frame.get(), surface.deviceContext(), nullptr);
        click(*panel, Button::left, context);
        return surface.image();
    }

    HeldBitmap backdrop{1001};
    HeldBitmap about{1002};
    // Declared after about because members are initialised in order of declaration and the panel
    // takes about.bitmap.
    GuiSplashPanel* panel = new GuiSplashPanel(hotSpot, &observer, 0, about.bitmap, frameRect, {0, 0});
    MemorySurface surface{frameRect.right, frameRect.bottom};
};

TEST_F(SplashPanelFixture, ShowingAndHidingGivesBackExactlyTheConstructedBounds)
{
    EXPECT_TRUE(sameRect(panel->savedSize, GuiRect{0, 0, 0, 0}));
    const PixelImage backdropPixels = pixelsOf(*backdrop.bitmap);
    const PixelImage aboutPixels = pixelsOf(*about.bitmap);
    // If both images were alike in this area, the comparisons below would pass whichever of them
    // was painted.
    ASSERT_GT(compareRegion(backdropPixels, {0, 0}, aboutPixels, frameRect).count, 0) << "the images differ";

    const PixelImage shown = clickAndCapture();
    EXPECT_EQ(panel->getValue(), 1.0f);
    EXPECT_TRUE(sameRect(boundsOf(*panel), frameRect));
    EXPECT_TRUE(sameRect(panel->savedSize, hotSpot));
    EXPECT_EQ(frame->modalChild(), panel);
    EXPECT_EQ(compareRegion(shown, {0, 0}, aboutPixels, frameRect).count, 0) << "the panel painted itself";
    // The painting done during the click does not settle the panel: it is left due for the next
    // repaintIfNeeded.
    EXPECT_TRUE(panel->needsRepaint());
    EXPECT_EQ(log.events, (EventLog{"begin 0", "changed 0 1.0", "end 0"}));

    log.clear();
    const PixelImage hidden = clickAndCapture();
    EXPECT_EQ(panel->getValue(), 0.0f);
    EXPECT_TRUE(sameRect(boundsOf(*panel), hotSpot));
    EXPECT_EQ(frame->modalChild(), nullptr);
    EXPECT_EQ(compareRegion(hidden, {0, 0}, backdropPixels, frameRect).count, 0) << "the frame repainted";
    EXPECT_TRUE(panel->needsRepaint());
    EXPECT_EQ(log.events, (EventLog{"begin 0", "changed 0 0.0", "end 0"}));

    // And once more: the second round starts from the same state.
    clickAndCapture();
    EXPECT_TRUE(sameRect(boundsOf(*panel), frameRect));
    clickAndCapture();
    EXPECT_TRUE(sameRect(boundsOf(*panel), hotSpot));
}

TEST_F(SplashPanelFixture, AShownPanelWhoseMouseIsSwitchedOffStaysShown)
{
    clickAndCapture();
    ASSERT_EQ(frame->modalChild(), panel);
    log.clear();
    // Switched off only now, since a panel with its mouse off would not have reacted to the click
    // that shows it.
    panel->enableMouse(false);
    clickAndCapture();
    EXPECT_EQ(panel->getValue(), 1.0f);
    EXPECT_TRUE(sameRect(boundsOf(*panel), frameRect));
    EXPECT_EQ(frame->modalChild(), panel);
    EXPECT_TRUE(log.empty());
}

TEST_F(SplashPanelFixture, APanelThatCannotBecomeModalStaysHidden)
{
    OtherView other;
    // Takes the frame's modal place before the panel can ask for it.
    ASSERT_TRUE(frame->setModalChild(&other));
    clickAndCapture();
    EXPECT_EQ(panel->getValue(), 0.0f) << "refused by the frame";
    EXPECT_TRUE(sameRect(boundsOf(*panel), hotSpot));
    EXPECT_EQ(frame->modalChild(), &other);
    // The edit is opened and closed even when the frame refuses; only the change between the two
    // is missing.
    EXPECT_EQ(log.events, (EventLog{"begin 0", "end 0"})) << "nothing changed, nobody told";

    // Had the refused click left the panel believing it was shown, this one would try to hide it
    // and clear the other view's modality.
    clickAndCapture();
    EXPECT_EQ(frame->modalChild(), &other) << "a second click does not hide another view's modality";
    EXPECT_TRUE(sameRect(boundsOf(*panel), hotSpot));

    // Also ends the frame's link to other, a local that is destroyed before the fixture's frame.
    ASSERT_TRUE(frame->setModalChild(nullptr));
    clickAndCapture();
    clickAndCapture();
    EXPECT_TRUE(sameRect(boundsOf(*panel), hotSpot)) << "shown and hidden once the frame lets it";

    log.clear();
    HeldBitmap image(1002);
    GuiSplashPanel loose(hotSpot, &observer, 0, image.bitmap, frameRect, {0, 0});
    // The second round would reveal a first click that had quietly changed the panel's state.
    for (int round = 0; round < 2; ++round) {
        click(loose);
        EXPECT_EQ(loose.getValue(), 0.0f) << "no frame to be modal in";
        EXPECT_TRUE(sameRect(boundsOf(loose), hotSpot));
    }
    // Unlike a refusal by the frame, a click without any frame does not even report an edit's
    // begin and end.
    EXPECT_TRUE(log.empty());
}

TEST_F(ControlFixture, APanelPaintsItsImageFromTheOffsetIntoTheDisplayRectUnlessItsValueIsZero)
{
    HeldBitmap image(1002);
    const PixelImage imagePixels = pixelsOf(*image.bitmap);
    const GuiRect displayRect{10, 12, 50, 42};
    const GuiPoint offset{100, 60};
    // The display rectangle measures 40 by 30, so the expected part of the image is {100, 60, 140,
    // 90}.
    const GuiRect source{offset.x, offset.y, offset.x + displayRect.width(), offset.y + displayRect.height()};
    constexpr std::uint32_t fill = 0x123456;
    // Larger than the display rectangle on all four sides, so painting beyond its edges would
    // show.
    MemorySurface surface(64, 48, fill);
    GuiSplashPanel panel(hotSpot, &observer, 0, image.bitmap, displayRect, offset);

    // The 0.5 shows that a value other than zero paints the image in full, with no need to reach
    // 1.
    for (float value : {0.0f, 1.0f, 0.5f}) {
        surface.fill(fill);
        panel.setValue(value);
        PaintContext context(nullptr, surface.deviceContext(), nullptr);
        panel.paint(context);
        // Holds for value 0 too: a hidden panel draws nothing, yet its painting settles it.
        EXPECT_FALSE(panel.needsRepaint()) << value;
        const PixelImage painted = surface.image();
        std::int32_t untouched = 0;
        for (std::uint32_t pixel : painted.pixels)
            untouched += pixel == fill;
        if (value == 0.0f) {
            EXPECT_EQ(untouched, surface.width * surface.height);
            continue;
        }
        EXPECT_EQ(compareRegion(painted, {displayRect.left, displayRect.top}, imagePixels, source).count, 0)
            << value;
        // 64 * 48 - 40 * 30 leaves 1872 pixels. The count relies on no pixel in this part of the
        // image having the fill's colour.
        EXPECT_EQ(untouched, surface.width * surface.height - displayRect.width() * displayRect.height());
    }
}
