/*
 * Checks the rectangle and the four-byte colour used by the drawing code, without a window or
 * device context. Both are plain values built with braces and then questioned. The rectangle tests
 * fix that all four edges belong to the rectangle, so sharing one line or corner is enough to
 * meet, while width and height are bare differences. The colour tests fix the byte order in memory
 * and the value passed to Windows.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gui/GuiColor.h"
#include "gui/GuiRect.h"

TEST(GuiRect, ContainsCountsAllFourEdgesAsInside)
{
    const GuiRect rect{10, 20, 30, 40};
    struct Case {
        GuiPoint point;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true}, {{30, 40}, true},  {{30, 20}, true},  {{10, 40}, true},  {{20, 30}, true},
        {{9, 30}, false}, {{31, 30}, false}, {{20, 19}, false}, {{20, 41}, false}, {{31, 41}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rect.contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
}

TEST(GuiRect, ZeroWidthRectangleHoldsItsVerticalLine)
{
    // Left and right are both 5, so width() is 5 - 5 = 0, yet x = 5 is still inside. A width of 0
    // must not be read as empty.
    const GuiRect line{5, 0, 5, 10};
    EXPECT_TRUE(line.contains({5, 0}));
    EXPECT_TRUE(line.contains({5, 10}));
    EXPECT_FALSE(line.contains({6, 5}));
    EXPECT_FALSE(line.contains({5, 11}));
    EXPECT_EQ(line.width(), 0);
}

TEST(GuiRect, MeetsUnlessTheAreaLiesWhollyBeyondAnEdge)
{
    const GuiRect rect{0, 0, 10, 10};
    struct Case {
        GuiRect area;
        bool meets;
    };
    const Case cases[] = {
        {{10, 10, 20, 20}, true},  // shares the corner pixel (10, 10)
        {{10, 0, 20, 10}, true},   // shares the right edge line
        {{-5, -5, 0, 0}, true},    // shares the top-left corner
        {{2, 2, 4, 4}, true},      // inside
        {{-5, -5, 15, 15}, true},  // around
        {{11, 0, 20, 10}, false},  // beyond the right edge
        {{-10, 0, -1, 10}, false}, // beyond the left edge
        {{0, 11, 10, 20}, false},  // below
        {{0, -10, 10, -1}, false}, // above
    };
    for (const Case& c : cases)
        EXPECT_EQ(rect.meets(c.area), c.meets)
            << c.area.left << ", " << c.area.top << ", " << c.area.right << ", " << c.area.bottom;
}

TEST(GuiRect, NothingNormalisesAReversedRectangle)
{
    // width() is right minus left, 0 - 10 = -10, with no swap of the edges. No x can be at least
    // 10 and at most 0, so such a rectangle contains no point.
    const GuiRect reversed{10, 10, 0, 0};
    EXPECT_EQ(reversed.width(), -10);
    EXPECT_EQ(reversed.height(), -10);
    EXPECT_FALSE(reversed.contains({5, 5}));
}

TEST(GuiColor, ConstantsAndTheirWindowsValues)
{
    // A Windows colour value keeps red in the lowest byte, so red gives 0x0000FF and blue
    // 0xFF0000. The decimal value for cyan is 0xFFFF00.
    struct Case {
        GuiColor color;
        std::uint8_t red, green, blue;
        std::uint32_t windowsValue;
    };
    const Case cases[] = {
        {colorDefaultKey, 255, 255, 255, 0xFFFFFF},
        {colorBlack, 0, 0, 0, 0x000000},
        {colorWhite, 255, 255, 255, 0xFFFFFF},
        {colorGrey, 127, 127, 127, 0x7F7F7F},
        {colorRed, 255, 0, 0, 0x0000FF},
        {colorGreen, 0, 255, 0, 0x00FF00},
        {colorBlue, 0, 0, 255, 0xFF0000},
        {colorYellow, 255, 255, 0, 0x00FFFF},
        {colorMagenta, 255, 0, 255, 0xFF00FF},
        {colorCyan, 0, 255, 255, 16776960},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.color.red, c.red);
        EXPECT_EQ(c.color.green, c.green);
        EXPECT_EQ(c.color.blue, c.blue);
        EXPECT_EQ(c.color.alpha, 0);
        EXPECT_EQ(c.color.windowsValue(), c.windowsValue);
    }
}

TEST(GuiColor, LaysOutAsOneWordWithRedLowestAndIgnoresAlphaForWindows)
{
    // The copy below fills a 32-bit word from the colour, so the size must match exactly.
    static_assert(sizeof(GuiColor) == 4);
    const GuiColor color{0x12, 0x34, 0x56, 0xAB};
    std::uint32_t word;
    std::memcpy(&word, &color, sizeof word);
    // Red, the first byte in memory, is the lowest on a little-endian machine, and alpha 0xAB is
    // the highest. windowsValue() gives the same word with that top byte cleared.
    EXPECT_EQ(word, 0xAB563412u);
    EXPECT_EQ(color.windowsValue(), 0x563412u);
}
