// Reading pixels back from Windows for tests: a window's client area as it
// is shown, a bitmap's own pixels, or a block of a device context.
#pragma once

#ifdef _WIN32

#include "PixelImage.h"
#include "gui/Windows.h"

// The client area of a shown window, copied from its device context.
PixelImage captureWindow(HWND window);
// A block of a device context.
PixelImage captureDeviceContext(HDC deviceContext, const GuiRect& area);
// The bitmap's pixels, whole.
PixelImage readBitmap(HBITMAP bitmap);

#endif
