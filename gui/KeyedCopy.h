// The two steps of a keyed bitmap copy: the key mask, and the copy through
// it composed away from the screen.
#pragma once

#include "gui/GuiPoint.h"
#include "gui/GuiRect.h"
#include "gui/Windows.h"

class PaintContext;

// A new monochrome bitmap as large as the whole bitmap, set (white) exactly
// where the bitmap's pixel has the key colour (a COLORREF).
HBITMAP makeKeyMask(HDC deviceContext, HBITMAP bitmap, COLORREF keyColor);

// Copies the area's width x height from the bitmap selected in
// bitmapContext at source into the context at the area's top-left corner,
// leaving out the pixels set in mask. The visible device context gets one
// single copy; the bitmap's pixels are the same afterwards.
void maskedCopy(PaintContext& context, const GuiRect& area, const GuiPoint& source, HDC bitmapContext,
                HBITMAP mask);
