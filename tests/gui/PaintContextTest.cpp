/*
 * Runs the paint context against an in-memory surface and checks both the GDI objects it selects
 * and the pixels it leaves. Selector tests read pens, brushes, fonts and colours back from the
 * device context, so they see what Windows will draw with and not just the context's own fields.
 * Text tests clear the surface, write, and measure the box of changed pixels. The context borrows
 * the device context: its constructor applies defaults, and its destructor puts the earlier
 * objects back, so it has to end before the surface does. With a null device context it still
 * records settings but creates nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gui/PaintContext.h"
#include "support/DesktopLock.h"
#include "support/MemorySurface.h"
#include "support/MouseInput.h"

namespace {

// Asks the device context which font is current and copies its description, so a font that was
// created but never selected would not pass.
LOGFONTA selectedFont(HDC deviceContext)
{
    LOGFONTA description{};
    GetObjectA(GetCurrentObject(deviceContext, OBJ_FONT), sizeof description, &description);
    return description;
}

// The bounding box of the pixels that differ from the background.
GuiRect inkBox(const MemorySurface& surface, std::uint32_t background)
{
    // The box starts inside out, so the first differing pixel replaces all four edges. If none
    // differs, right stays -1, which a test below uses to detect that nothing was drawn. The edges
    // are inclusive: one pixel at (3, 4) gives {3, 4, 3, 4}.
    GuiRect box{surface.width, surface.height, -1, -1};
    for (std::int32_t y = 0; y < surface.height; ++y) {
        for (std::int32_t x = 0; x < surface.width; ++x) {
            if (surface.at(x, y) == background)
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// White reads the same in either byte order. Blue does not: at() returns it as 0x0000FF, while its
// Windows value is 0xFF0000.
constexpr std::uint32_t white = 0xFFFFFF;

// A context on a white surface, writing black Arial.
struct TextSurface {
    TextSurface() : surface(200, 40, white), context(nullptr, surface.deviceContext(), nullptr)
    {
        // A new context writes in white and has no font of its own, so without these two calls the
        // text would be invisible here and its size would depend on the device context.
        context.selectTextColor(colorBlack);
        context.selectFont(fontPlain, 12, 0);
    }
    GuiRect write(const char* text, const GuiRect& rect, bool opaque, std::int32_t align)
    {
        // Wipes the previous text, so the box returned covers this write alone.
        surface.fill(white);
        context.writeText(text, rect, opaque, align);
        return inkBox(surface, white);
    }
    // The surface must stay declared before the context. Members are built in this order and
    // destroyed in reverse, and the context needs a live device context both at construction and
    // when it restores the old objects.
    MemorySurface surface;
    PaintContext context;
};

} // namespace

TEST(PaintContext, SelectFontBuildsTheTablesFontsFromIdSizeAndStyle)
{
    struct Case {
        // A size of 0 takes the size belonging to the id, as id 1 gives 18. A given size replaces
        // it, so id 0 with size 20 gives height -20.
        std::int32_t id, size, style;
        // Heights are negative because Windows reads a negative lfHeight as character height and a
        // positive one as cell height. The context keeps the positive number in fontSize.
        std::int32_t storedId, height, weight;
        const char* face;
        int pitchAndFamily;
        bool italic, underline;
    };
    const Case cases[] = {
        {9, 0, 0, 0, -12, 700, "Arial", 34, false, false},  // out of range: fontBold
        {-1, 0, 0, 0, -12, 700, "Arial", 34, false, false}, // out of range: fontBold
        {0, 20, 0, 0, -20, 700, "Arial", 34, false, false}, // fontBold is always bold
        {3, 10, 0, 3, -10, 400, "Arial", 34, false, false},
        {1, 0, 0, 1, -18, 400, "Arial", 34, false, false},
        {2, 0, styleBold, 2, -14, 700, "Arial", 34, false, false},
        {4, 0, styleItalic, 4, -11, 400, "Arial", 34, true, false},
        {5, 0, styleUnderline | 64, 5, -10, 400, "Arial", 34, false, true}, // unknown bits ignored
        {6, 0, 0, 6, -9, 400, "Arial", 34, false, false},
        {7, 0, styleBold, 7, -13, 700, "Symbol", 80, false, false},
    };
    MemorySurface surface(4, 4);
    PaintContext context(nullptr, surface.deviceContext(), nullptr);
    // One context serves all the rows, so each selectFont also has to shed the style of the row
    // before: id 4 must return to weight 400 after the bold id 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " size " + std::to_string(c.size));
        context.selectFont(c.id, c.size, c.style);
        EXPECT_EQ(context.fontId, c.storedId);
        EXPECT_EQ(context.fontSize, -c.height);
        const LOGFONTA font = selectedFont(surface.deviceContext());
        EXPECT_EQ(GetCurrentObject(surface.deviceContext(), OBJ_FONT), context.font);
        EXPECT_EQ(font.lfHeight, c.height);
        EXPECT_EQ(font.lfWidth, 0);
        EXPECT_EQ(font.lfWeight, c.weight);
        EXPECT_STREQ(font.lfFaceName, c.face);
        EXPECT_EQ(font.lfPitchAndFamily, c.pitchAndFamily);
        EXPECT_EQ(font.lfItalic != 0, c.italic);
        EXPECT_EQ(font.lfUnderline != 0, c.underline);
        EXPECT_EQ(font.lfStrikeOut, 0);
        EXPECT_EQ(font.lfEscapement, 0);
        EXPECT_EQ(font.lfClipPrecision, CLIP_STROKE_PRECIS);
        EXPECT_EQ(font.lfOutPrecision, OUT_STRING_PRECIS);
        EXPECT_EQ(font.lfQuality, DEFAULT_QUALITY);
        EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
    }
}

TEST(PaintContext, ConstructionAppliesTheDefaultsToTheDeviceContext)
{
    MemorySurface surface(4, 4);
    HDC dc = surface.deviceContext();
    // Sets the opposite mode first, so that TRANSPARENT below can come only from the constructor.
    SetBkMode(dc, OPAQUE);
    PaintContext context(nullptr, dc, nullptr);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(GetTextColor(dc), 0xFFFFFFu);
    EXPECT_EQ(GetBkColor(dc), 0x000000u);
    EXPECT_EQ(context.fontSize, 0);
    EXPECT_EQ(context.fontId, 0);
    EXPECT_EQ(context.lineWidth, 1);
    EXPECT_EQ(context.font, nullptr); // no font until one is chosen

    LOGPEN pen{};
    GetObjectA(GetCurrentObject(dc, OBJ_PEN), sizeof pen, &pen);
    EXPECT_EQ(pen.lopnStyle, UINT(PS_SOLID));
    EXPECT_EQ(pen.lopnWidth.x, 1);
    EXPECT_EQ(pen.lopnColor, 0xFFFFFFu);
    LOGBRUSH brush{};
    GetObjectA(GetCurrentObject(dc, OBJ_BRUSH), sizeof brush, &brush);
    EXPECT_EQ(brush.lbStyle, UINT(BS_SOLID));
    EXPECT_EQ(brush.lbColor, 0x000000u);
}

TEST(PaintContext, SelectorsRebuildPenAndBrushAndSetTheColours)
{
    MemorySurface surface(4, 4);
    HDC dc = surface.deviceContext();
    PaintContext context(nullptr, dc, nullptr);
    struct Case {
        std::int32_t pattern;
        UINT style;
    };
    // The unknown pattern 5 follows the dotted one, so PS_SOLID shows a real fallback and not a
    // style left over. The last row selects solid while solid is current, and the old pen must
    // still be replaced and deleted.
    for (const Case& c : {Case{patternDotted, PS_DOT}, Case{5, PS_SOLID}, Case{patternSolid, PS_SOLID}}) {
        // The handle is kept because the selector overwrites context.pen. GetObjectType answers 0
        // for a handle that no longer names an object, which is how the deletion is seen.
        HPEN before = context.pen;
        context.selectLinePattern(c.pattern);
        LOGPEN pen{};
        GetObjectA(GetCurrentObject(dc, OBJ_PEN), sizeof pen, &pen);
        EXPECT_EQ(pen.lopnStyle, c.style) << c.pattern;
        EXPECT_EQ(context.penStyle, c.style);
        EXPECT_EQ(GetObjectType(before), 0u) << "the replaced pen is deleted";
    }
    context.selectLineColor(colorCyan);
    LOGPEN pen{};
    GetObjectA(GetCurrentObject(dc, OBJ_PEN), sizeof pen, &pen);
    EXPECT_EQ(pen.lopnColor, 0xFFFF00u);

    // 30, 20 and 10 are 0x1E, 0x14 and 0x0A, giving 0x1E140A with the alpha of 99 dropped. The
    // fill colour goes to the brush and to the background colour as well; opaque text is filled
    // with the latter.
    context.selectFillColor(GuiColor{10, 20, 30, 99});
    LOGBRUSH brush{};
    GetObjectA(GetCurrentObject(dc, OBJ_BRUSH), sizeof brush, &brush);
    EXPECT_EQ(brush.lbColor, 0x1E140Au);
    EXPECT_EQ(GetBkColor(dc), 0x1E140Au);
    context.selectTextColor(colorYellow);
    EXPECT_EQ(GetTextColor(dc), 0x00FFFFu);
    EXPECT_EQ(context.textColor.red, 255);
}

TEST(PaintContext, DestructionPutsBackTheOriginalObjectsAndDeletesItsOwn)
{
    MemorySurface surface(4, 4);
    HDC dc = surface.deviceContext();
    // The originals must be read before the context exists, because its constructor already
    // selects its own pen and brush.
    HGDIOBJ originalBrush = GetCurrentObject(dc, OBJ_BRUSH);
    HGDIOBJ originalPen = GetCurrentObject(dc, OBJ_PEN);
    HGDIOBJ originalFont = GetCurrentObject(dc, OBJ_FONT);
    HGDIOBJ created[3];
    {
        PaintContext context(nullptr, dc, nullptr);
        // Construction makes no font, so one has to be chosen for the destructor to have a font to
        // restore and delete.
        context.selectFont(fontLarge, 0, 0);
        context.selectFillColor(colorRed);
        // Taken after the last selector call, since a selector replaces its object and an earlier
        // handle would already be dead.
        created[0] = context.brush;
        created[1] = context.pen;
        created[2] = context.font;
        EXPECT_NE(GetCurrentObject(dc, OBJ_BRUSH), originalBrush);
        EXPECT_NE(GetCurrentObject(dc, OBJ_PEN), originalPen);
        EXPECT_NE(GetCurrentObject(dc, OBJ_FONT), originalFont);
    }
    // An object should not be deleted while it is selected into a device context, so the originals
    // have to go back before the context's own objects are deleted.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), originalBrush);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), originalPen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), originalFont);
    for (HGDIOBJ object : created)
        EXPECT_EQ(GetObjectType(object), 0u) << "created objects are deleted";
    EXPECT_NE(GetObjectType(originalBrush), 0u) << "the saved objects are not";
}

TEST(PaintContext, WithoutADeviceContextNothingIsCreatedOrSaved)
{
    // The selectors still store their values, so fontSize becomes 18 and penStyle PS_DOT, while
    // the handles stay null. The writeText call must simply return. This lets other tests pass a
    // context where no drawing surface is needed.
    PaintContext context(nullptr, nullptr, nullptr);
    context.selectFont(fontHuge, 0, styleBold);
    context.selectFillColor(colorRed);
    context.selectLinePattern(patternDotted);
    context.writeText("text", {0, 0, 10, 10}, true, textCentered);
    EXPECT_EQ(context.fontSize, 18);
    EXPECT_EQ(context.fillColor.red, 255);
    EXPECT_EQ(context.penStyle, UINT(PS_DOT));
    EXPECT_EQ(context.brush, nullptr);
    EXPECT_EQ(context.pen, nullptr);
    EXPECT_EQ(context.font, nullptr);
    EXPECT_EQ(context.savedBrush, nullptr);
    EXPECT_EQ(context.savedPen, nullptr);
    EXPECT_EQ(context.savedFont, nullptr);
}

TEST(PaintContext, WriteTextAlignsLeftWithAOnePixelInsetCentresAndRightAligns)
{
    TextSurface text;
    const GuiRect rect{20, 5, 180, 35};
    // Reference: the glyph's own left bearing, drawn with DrawTextA at the box's edge.
    RECT box{rect.left, rect.top, rect.right, rect.bottom};
    text.surface.fill(white);
    // Uses the font and text colour already selected by TextSurface, so the inset is the one
    // difference from a left-aligned writeText: the box begins at 20 and the written text at 21.
    DrawTextA(text.surface.deviceContext(), "Hig", -1, &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    const GuiRect atEdge = inkBox(text.surface, white);

    // 5 and -1 are not known alignments and must behave as textLeft.
    for (std::int32_t align : {std::int32_t(textLeft), 5, -1}) {
        const GuiRect ink = text.write("Hig", rect, false, align);
        EXPECT_EQ(ink.left, atEdge.left + 1) << align;
        EXPECT_EQ(ink.top, atEdge.top) << align;
    }
    const GuiRect centred = text.write("Hig", rect, false, textCentered);
    // Ink edges are inclusive, hence the + 1 before halving; the target is (20 + 180) / 2 = 100.
    // The tolerances are needed because the text cell is centred, not the ink, and the space
    // around the glyphs is uneven.
    EXPECT_NEAR((centred.left + centred.right + 1) / 2.0, (rect.left + rect.right) / 2.0, 1.5);
    EXPECT_NEAR((centred.top + centred.bottom + 1) / 2.0, (rect.top + rect.bottom) / 2.0, 3.0);
    const GuiRect right = text.write("Hig", rect, false, textRight);
    // The last ink column must be 177, 178 or 179: inside the edge at 180, but close to it. The
    // equal ink width below shows that the text was moved and not cut.
    EXPECT_LT(right.right, rect.right);
    EXPECT_GE(right.right, rect.right - 3);
    EXPECT_EQ(right.right - right.left, centred.right - centred.left);
}

TEST(PaintContext, WriteTextKeepsOneLineAndDrawsAmpersandsAsThemselves)
{
    TextSurface text;
    const GuiRect rect{0, 0, 200, 40};
    TEXTMETRICA metrics{};
    GetTextMetricsA(text.surface.deviceContext(), &metrics);
    const GuiRect one = text.write("AB", rect, false, textLeft);
    const GuiRect broken = text.write("A\nB", rect, false, textLeft);
    // Two lines would put the second baseline a full line below the first, so their ink would be
    // taller than tmHeight.
    EXPECT_LT(broken.bottom - broken.top, metrics.tmHeight) << "a line break does not start a second line";
    EXPECT_GE(broken.top, one.top - 2);
    EXPECT_GE(broken.right, one.right) << "B follows A on the same line";

    const GuiRect plain = text.write("A", rect, false, textLeft);
    // Taken as a prefix, the ampersand would vanish and underline the A, leaving the ink about as
    // wide as a plain A. The margin of 3 pixels rules that out.
    const GuiRect ampersand = text.write("&A", rect, false, textLeft);
    EXPECT_GT(ampersand.right - ampersand.left, plain.right - plain.left + 3) << "\"&\" is drawn";
}

TEST(PaintContext, WriteTextOpaqueFillsWithTheFillColourAndLeavesTransparentMode)
{
    TextSurface text;
    HDC dc = text.surface.deviceContext();
    const GuiRect rect{10, 5, 150, 35};
    text.context.selectFillColor(colorBlue);

    text.write("Hig", rect, true, textCentered);
    // Opaque mode must last for one call only, or later text would paint over its background too.
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    // The filled cell differs from white, so this box is the cell and not just the glyphs, and its
    // top-left pixel is background blue.
    const GuiRect ink = inkBox(text.surface, white);
    // The opaque cell is filled blue around the glyphs.
    EXPECT_EQ(text.surface.at(ink.left, ink.top), 0x0000FFu);
    EXPECT_EQ(text.surface.at(rect.left, rect.top), white) << "only the text cell is filled";

    // write() clears the surface first, so no blue from the opaque pass can remain. ASSERT_NE
    // stops at the first wrong pixel instead of reporting up to 8000.
    text.write("Hig", rect, false, textCentered);
    for (std::int32_t y = 0; y < text.surface.height; ++y)
        for (std::int32_t x = 0; x < text.surface.width; ++x)
            ASSERT_NE(text.surface.at(x, y), 0x0000FFu) << "transparent text fills nothing";
}

TEST(PaintContext, WriteTextWithoutTextChangesNothing)
{
    TextSurface text;
    HDC dc = text.surface.deviceContext();
    // A normal write ends in transparent mode, so finding OPAQUE afterwards shows that a null text
    // returns before the device context is touched.
    SetBkMode(dc, OPAQUE);
    const GuiRect ink = text.write(nullptr, {0, 0, 200, 40}, false, textLeft);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(ink.right, -1) << "nothing drawn";
}

TEST(PaintContext, MouseButtonsNameTheLogicalButtons)
{
    // Press and release the physical left button through the input queue,
    // which is what the asynchronous key state reports.
    DesktopLock desktop;
    // Button state does not come from the device context, so null is enough here.
    PaintContext context(nullptr, nullptr, nullptr);
    ASSERT_TRUE(pressMouse(MouseButton::left, true));
    const std::int32_t normal = context.mouseButtons();
    // This flag is shared beyond the test, so it is put back right after the reading. With it set,
    // the same physical left button must be reported as right.
    swapMouseButtons = true;
    const std::int32_t swapped = context.mouseButtons();
    swapMouseButtons = false;
    // The press affects the whole desktop, so the button has to be let go before the test ends.
    // Both readings are already stored and can be checked afterwards.
    ASSERT_TRUE(pressMouse(MouseButton::left, false));
    EXPECT_EQ(normal & (mouseLeft | mouseMiddle | mouseRight), mouseLeft);
    EXPECT_EQ(swapped & (mouseLeft | mouseMiddle | mouseRight), mouseRight);
    EXPECT_EQ(context.mouseButtons() & mouseLeft, 0);
}
