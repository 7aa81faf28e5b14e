/*
 * Draws the base panel's image and then text over it, from pointers and rectangles that
 * setTextLines stores without asking for a repaint, so the strings must stay alive as long as
 * paint may read them.
 */
#include "editor/GuiTextSplashPanel.h"

#include "gui/FontTable.h"
#include "gui/PaintContext.h"

namespace {

constexpr std::int32_t lineFontSize = 10; // character height in pixels

} // namespace

GuiTextSplashPanel::GuiTextSplashPanel(const GuiRect& bounds, ControlObserver* observer, std::int32_t tag,
                                       GuiBitmap* bitmap, const GuiRect& displayRect,
                                       const GuiPoint& bitmapOffset)
    : GuiSplashPanel(bounds, observer, tag, bitmap, displayRect, bitmapOffset)
{
}

GuiTextSplashPanel::~GuiTextSplashPanel() = default;

void GuiTextSplashPanel::paint(PaintContext& context)
{
    if (value == 0.0f)
        return; // hidden: not even the repaint flag is touched
    // The image goes first, since painted after the text it would cover the lines.
    GuiSplashPanel::paint(context);
    if (!textLines[0] || !textLines[2])
        return;
    // Font and colour are chosen once, after the base has painted, and hold for all the lines
    // written below.
    context.selectFont(fontPlain, lineFontSize, 0);
    context.selectTextColor(textColor);
    for (int line = 0; line < lineCount; ++line)
        context.writeText(textLines[line], lineRects[line], false, textLeft); // nothing for a null line
}

void GuiTextSplashPanel::setTextLines(const char* line1, const char* line2, const char* line3,
                                      const GuiRect& rect1, const GuiRect& rect2, const GuiRect& rect3)
{
    textLines[0] = line1;
    textLines[1] = line2;
    textLines[2] = line3;
    lineRects[0] = rect1;
    lineRects[1] = rect2;
    lineRects[2] = rect3;
}
