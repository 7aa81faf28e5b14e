// One drawing occasion (a paint, a click, an idle repaint) on one Windows
// device context. The context holds the drawing state, creates the pen,
// brush and font that the state needs, keeps them selected, and puts back
// the objects it found in the device context when it is destroyed.
// User-interface thread only; a context never outlives its occasion.
#pragma once

#include <cstdint>

#include "gui/FontTable.h"
#include "gui/GuiColor.h"
#include "gui/GuiRect.h"
#include "gui/WindowsHandles.h"

class GuiFrame;

enum LinePattern : std::int32_t {
    patternSolid = 0,
    patternDotted = 1, // every other value draws solid
};

enum TextAlign : std::int32_t {
    textLeft = 0, // every value other than 1 and 2 aligns left
    textCentered = 1,
    textRight = 2,
};

enum FontStyle : std::int32_t {
    styleBold = 1,
    styleItalic = 2,
    styleUnderline = 4,
};

enum MouseState : std::int32_t {
    mouseLeft = 1,
    mouseMiddle = 2,
    mouseRight = 4,
    keyShift = 8,
    keyControl = 16,
    keyAlt = 32,
};

// Whether the system swaps the mouse buttons; set by the first registration
// of the frame window class, clear until then.
extern bool swapMouseButtons;

class PaintContext {
  public:
    // Any argument may be null; without a device context no Windows call is
    // ever made.
    PaintContext(GuiFrame* frame, HDC deviceContext, HWND window);
    virtual ~PaintContext();
    PaintContext(const PaintContext&) = delete;
    PaintContext& operator=(const PaintContext&) = delete;

    void selectLinePattern(std::int32_t pattern);
    void selectLineColor(GuiColor color);
    // Also the background colour of opaque text.
    void selectFillColor(GuiColor color);
    void selectTextColor(GuiColor color);
    // size in pixels, 0 for the font's default; style: FontStyle bits.
    void selectFont(std::int32_t fontId, std::int32_t size, std::int32_t style);
    // One line of text in the system's 8-bit code page, vertically centred
    // in rect; align is a TextAlign.
    void writeText(const char* text, const GuiRect& rect, bool opaque, std::int32_t align);
    // The MouseState bits at this moment, with the buttons named logically.
    std::int32_t mouseButtons() const;

    GuiFrame* frame;
    HDC deviceContext;
    HWND window;
    std::int32_t fontSize = 0;
    std::int32_t fontId = 0;
    GuiColor textColor = colorWhite;
    std::int32_t lineWidth = 1;
    GuiColor lineColor = colorWhite;
    GuiColor fillColor = colorBlack;
    std::int32_t linePattern = patternSolid;
    HBRUSH brush = nullptr;
    HPEN pen = nullptr;
    HFONT font = nullptr;
    HGDIOBJ savedBrush = nullptr;
    HGDIOBJ savedPen = nullptr;
    HGDIOBJ savedFont = nullptr;
    std::uint32_t penStyle; // a PS_ pen style, PS_SOLID to start with

  private:
    void rebuildPen();
};
