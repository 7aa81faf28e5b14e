/*
 * Paints a text panel into an off-screen surface and compares it with a picture built separately
 * from the same image and texts. The fixture holds the image, the panel and the surface; a test
 * sets texts and value on the panel, lets paintPanel return a copy of the pixels and has
 * differences count the deviating ones. With the value it starts with the panel stays hidden, and
 * a value of 1 shows it. The panel reads the texts when it paints, so the buffers given to it must
 * live until then.
 */
#include <cstring>

#include "ControlFixture.h"
#include "editor/DitherEditorLayout.h"
#include "editor/GuiTextSplashPanel.h"

namespace {

// The editor's own hot spot and three text boxes.
constexpr const GuiRect& hotSpot = editorAboutHotSpot;
constexpr const auto& lineRects = editorLineRects;

// The image drawn with the given lines written over it, as the panel is
// expected to: Arial 10 px, normal weight, left, transparent.
PixelImage expectedPicture(GuiBitmap& image, const char* const (&lines)[3], GuiColor color)
{
    MemorySurface surface(image.width, image.height);
    PaintContext context(nullptr, surface.deviceContext(), nullptr);
    image.blit(context, {0, 0, image.width, image.height}, {0, 0});
    context.selectFont(fontPlain, 10, 0);
    context.selectTextColor(color);
    // Null lines are passed on too, so three null lines must give the bare image.
    for (int line = 0; line < 3; ++line)
        context.writeText(lines[line], lineRects[line], false, textLeft);
    return surface.image();
}

} // namespace

class TextPanelFixture : public ControlFixture {
  protected:
    // font: the font selected when the painting ends, while its context
    // still lives (the context puts the device context's own font back).
    PixelImage paintPanel(LOGFONTA* font = nullptr)
    {
        // Each painting starts from zero pixels, so an untouched pixel reads as 0 and nothing is
        // left over from the painting before.
        surface.fill(0);
        PaintContext context(nullptr, surface.deviceContext(), nullptr);
        panel.paint(context);
        // GetObjectA copies the font's description into the caller's struct, which therefore stays
        // readable after the context is gone.
        if (font)
            GetObjectA(GetCurrentObject(surface.deviceContext(), OBJ_FONT), sizeof *font, font);
        return surface.image();
    }
    std::int32_t differences(const PixelImage& painted, const PixelImage& expected)
    {
        return compareRegion(painted, {0, 0}, expected, frameRect).count;
    }

    // Declared before the panel because members are initialised in this order and the panel's
    // constructor takes image.bitmap; destruction runs the other way round.
    HeldBitmap image{1002};
    GuiTextSplashPanel panel{hotSpot, &observer, 0, image.bitmap, frameRect, {0, 0}};
    MemorySurface surface{frameRect.right, frameRect.bottom};
};

TEST_F(TextPanelFixture, AHiddenPanelPaintsNothingAndLeavesItsRepaintFlag)
{
    EXPECT_EQ(panel.textLines[0], nullptr);
    EXPECT_EQ(panel.textColor.windowsValue(), 0u);
    // All three texts are set, so a missing line cannot be the reason why nothing is painted.
    panel.setTextLines("one", "two", "three", lineRects[0], lineRects[1], lineRects[2]);
    const PixelImage painted = paintPanel();
    for (std::uint32_t pixel : painted.pixels)
        ASSERT_EQ(pixel, 0u);
    EXPECT_EQ(panel.getDrawnValue(), 1.0f) << "not recorded as painted";
    EXPECT_TRUE(panel.needsRepaint());
}

TEST_F(TextPanelFixture, AShownPanelWritesItsLinesOnlyWhenTheFirstAndTheThirdAreSet)
{
    const GuiColor red{200, 0, 0, 0};
    panel.setTextColor(red);
    panel.setValue(1.0f);
    const char* const none[3] = {nullptr, nullptr, nullptr};
    const PixelImage imageOnly = expectedPicture(*image.bitmap, none, red);
    EXPECT_EQ(differences(paintPanel(), imageOnly), 0) << "no lines given: the image only";
    EXPECT_FALSE(panel.needsRepaint());

    struct Case {
        const char* lines[3];
        bool written;
    };
    // The second line may be missing, but without the first or the third nothing is written, not
    // even the lines that are set.
    const Case cases[] = {
        {{"Stipple", nullptr, "Version: 1.0.2"}, true},
        {{"Stipple", "dither", "Version: 1.0.2"}, true},
        {{nullptr, "dither", "Version: 1.0.2"}, false},
        {{"Stipple", "dither", nullptr}, false},
    };
    for (const Case& c : cases) {
        // One panel serves all cases, so a null must replace the text of the case before: the
        // third case follows one whose first line was "Stipple".
        panel.setTextLines(c.lines[0], c.lines[1], c.lines[2], lineRects[0], lineRects[1], lineRects[2]);
        LOGFONTA font{};
        const PixelImage painted = paintPanel(&font);
        const PixelImage expected = c.written ? expectedPicture(*image.bitmap, c.lines, red) : imageOnly;
        EXPECT_EQ(differences(painted, expected), 0) << (c.lines[1] ? c.lines[1] : "(no second line)");
        if (c.written) {
            // Guards the comparison above, which would also hold if neither picture contained
            // text.
            EXPECT_GT(differences(painted, imageOnly), 0) << "some text reached the picture";
            EXPECT_STREQ(font.lfFaceName, "Arial");
            // A negative height in a LOGFONT means the height of the characters, not of the cell,
            // so -10 is a 10 px font.
            EXPECT_EQ(font.lfHeight, -10);
            EXPECT_EQ(font.lfWeight, FW_NORMAL);
        }
    }
}

TEST_F(TextPanelFixture, ThePanelShowsTheTextsCurrentContent)
{
    char first[16] = "first";
    char third[16] = "third";
    panel.setValue(1.0f);
    panel.setTextLines(first, nullptr, third, lineRects[0], lineRects[1], lineRects[2]);
    // Changed after setTextLines: the picture must show "later", which works only if the panel
    // kept the pointer and not a copy.
    std::strcpy(third, "later");
    const char* const later[3] = {"first", nullptr, "later"};
    EXPECT_EQ(differences(paintPanel(), expectedPicture(*image.bitmap, later, colorBlack)), 0);
}
