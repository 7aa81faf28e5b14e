/*
 * Keeps a set of drawing settings and carries each change into one Windows device context as a
 * pen, brush, font or colour. The constructor notes the objects already selected and sends the
 * starting colours through the ordinary setters; the destructor selects the noted objects again
 * and deletes the context's own. Setters store their value before they test for a device context,
 * so the fields stay current without one. Reading the mouse and modifier keys uses no drawing
 * state.
 */
#include "gui/PaintContext.h"

#include <cstring>

#include "gui/Windows.h"

bool swapMouseButtons = false;

namespace {

// DrawTextA formats: always one line, vertically centred, "&" drawn as itself.
constexpr UINT textFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

// Selects a newly made drawing object and deletes the one the context made
// before it, if any; the context owns the new one from here on.
template <typename Handle> void selectOwned(HDC deviceContext, Handle& owned, Handle made)
{
    // The new object goes in first because GDI must not be asked to delete an object that is still
    // selected.
    SelectObject(deviceContext, made);
    if (owned)
        DeleteObject(owned);
    owned = made;
}

bool isHeld(int virtualKey)
{
    // The high bit, i.e. a negative answer, means the key is down now.
    return GetAsyncKeyState(virtualKey) < 0;
}

} // namespace

PaintContext::PaintContext(GuiFrame* frame, HDC deviceContext, HWND window)
    : frame(frame), deviceContext(deviceContext), window(window), penStyle(PS_SOLID)
{
    if (!deviceContext)
        return;
    // These must be read before the setters below run, since those replace the selected pen and
    // brush. No font is selected here: text drawn before selectFont uses the font the device
    // context came with.
    savedBrush = GetCurrentObject(deviceContext, OBJ_BRUSH);
    savedPen = GetCurrentObject(deviceContext, OBJ_PEN);
    savedFont = GetCurrentObject(deviceContext, OBJ_FONT);
    SetBkMode(deviceContext, TRANSPARENT);
    selectLineColor(colorWhite);
    selectLinePattern(patternSolid);
    selectFillColor(colorBlack);
    selectTextColor(colorWhite);
}

PaintContext::~PaintContext()
{
    // Selecting the saved objects releases the context's own from the device context, and only
    // then may they be deleted.
    if (deviceContext) {
        if (savedBrush)
            SelectObject(deviceContext, savedBrush);
        if (savedPen)
            SelectObject(deviceContext, savedPen);
        if (savedFont)
            SelectObject(deviceContext, savedFont);
    }
    if (brush)
        DeleteObject(brush);
    if (pen)
        DeleteObject(pen);
    if (font)
        DeleteObject(font);
}

void PaintContext::selectLinePattern(std::int32_t pattern)
{
    linePattern = pattern;
    rebuildPen();
}

void PaintContext::selectLineColor(GuiColor color)
{
    lineColor = color;
    rebuildPen();
}

// A GDI pen cannot be altered, so a change of colour or pattern makes a new one from all the line
// fields. A lineWidth written directly shows only after the next call of either line setter.
void PaintContext::rebuildPen()
{
    penStyle = linePattern == patternDotted ? PS_DOT : PS_SOLID;
    if (!deviceContext)
        return;
    LOGPEN description{};
    description.lopnStyle = penStyle;
    description.lopnWidth.x = lineWidth;
    description.lopnColor = lineColor.windowsValue();
    HPEN newPen = CreatePenIndirect(&description);
    selectOwned(deviceContext, pen, newPen);
}

void PaintContext::selectFillColor(GuiColor color)
{
    fillColor = color;
    if (!deviceContext)
        return;
    // The background colour is set ahead of the brush, so it changes even when no brush can be
    // made.
    SetBkColor(deviceContext, color.windowsValue());
    LOGBRUSH description{};
    description.lbStyle = BS_SOLID;
    description.lbColor = color.windowsValue();
    description.lbHatch = 0;
    HBRUSH newBrush = CreateBrushIndirect(&description);
    if (!newBrush)
        return; // the previous brush stays selected and owned
    selectOwned(deviceContext, brush, newBrush);
}

void PaintContext::selectTextColor(GuiColor color)
{
    textColor = color;
    if (deviceContext)
        SetTextColor(deviceContext, color.windowsValue());
}

void PaintContext::selectFont(std::int32_t id, std::int32_t size, std::int32_t style)
{
    // An id outside the table becomes fontBold before it is used as an index. For example, id -1
    // with size 0 gives fontBold at that entry's default size.
    if (id < 0 || id >= fontCount)
        id = fontBold;
    fontId = id;
    fontSize = size == 0 ? fontTable[id].defaultSize : size;
    if (!deviceContext)
        return;

    LOGFONTA description;
    std::memset(&description, 0, sizeof description);
    description.lfHeight = -fontSize; // negative: character height, internal leading excluded
    description.lfWeight = (style & styleBold) ? FW_BOLD : FW_NORMAL;
    description.lfItalic = (style & styleItalic) ? TRUE : FALSE;
    description.lfUnderline = (style & styleUnderline) ? TRUE : FALSE;
    description.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    // At most LF_FACESIZE - 1 characters are copied, so the last byte keeps the zero from memset
    // and ends even a cut name.
    std::strncpy(description.lfFaceName, fontTable[id].face, LF_FACESIZE - 1);
    if (id == fontSymbol)
        description.lfPitchAndFamily = DEFAULT_PITCH | FF_DECORATIVE;
    // Comes after the style bits are applied, so this font is bold even when styleBold is clear.
    if (id == fontBold)
        description.lfWeight = FW_BOLD;
    description.lfClipPrecision = CLIP_STROKE_PRECIS;
    description.lfOutPrecision = OUT_STRING_PRECIS;
    description.lfQuality = DEFAULT_QUALITY;
    description.lfCharSet = ANSI_CHARSET;

    HFONT newFont = CreateFontIndirectA(&description);
    selectOwned(deviceContext, font, newFont);
}

void PaintContext::writeText(const char* text, const GuiRect& rect, bool opaque, std::int32_t align)
{
    if (!text || !deviceContext)
        return;
    // Opaque mode fills the background behind the characters with the fill colour. The mode goes
    // back to transparent below, which also keeps the gaps of a dotted pen unfilled.
    SetBkMode(deviceContext, opaque ? OPAQUE : TRANSPARENT);
    RECT box{rect.left, rect.top, rect.right, rect.bottom};
    UINT format = textFormat;
    if (align == textCentered) {
        format |= DT_CENTER;
    } else if (align == textRight) {
        format |= DT_RIGHT;
    } else {
        format |= DT_LEFT;
        box.left += 1; // left-aligned text keeps one pixel off the box's edge
    }
    DrawTextA(deviceContext, text, static_cast<int>(std::strlen(text)), &box, format);
    SetBkMode(deviceContext, TRANSPARENT);
}

std::int32_t PaintContext::mouseButtons() const
{
    std::int32_t state = 0;
    // GetAsyncKeyState reports physical buttons, so the swap is applied here by hand. With
    // swapMouseButtons set, holding the physical left button and Shift gives 4 + 8 = 12.
    if (isHeld(VK_LBUTTON))
        state |= swapMouseButtons ? mouseRight : mouseLeft;
    if (isHeld(VK_MBUTTON))
        state |= mouseMiddle;
    if (isHeld(VK_RBUTTON))
        state |= swapMouseButtons ? mouseLeft : mouseRight;
    if (isHeld(VK_SHIFT))
        state |= keyShift;
    if (isHeld(VK_CONTROL))
        state |= keyControl;
    if (isHeld(VK_MENU))
        state |= keyAlt;
    return state;
}
