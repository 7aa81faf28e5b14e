/*
 * Copies pixels out of GDI into a PixelImage. A window capture goes through the device context
 * capture, which blits into a temporary bitmap; that bitmap and one passed to readBitmap are then
 * read by the same helper. The GDI objects made on the way are released before the image is
 * returned.
 */
#ifdef _WIN32

#include "WindowCapture.h"

namespace {

BITMAPINFO topDownInfo(std::int32_t width, std::int32_t height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // negative: top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// 32-bit DIB words are 0x00RRGGBB already.
PixelImage readSelected(HDC memoryContext, HBITMAP bitmap, std::int32_t width, std::int32_t height)
{
    PixelImage image;
    image.width = width;
    image.height = height;
    // 32-bit rows need no padding, so width * height words hold exactly what GetDIBits writes.
    image.pixels.assign(std::size_t(width) * height, 0);
    BITMAPINFO info = topDownInfo(width, height);
    GetDIBits(memoryContext, bitmap, 0, height, image.pixels.data(), &info, DIB_RGB_COLORS);
    // The top byte carries no colour in this format; clearing it lets pixels be compared as whole
    // words.
    for (auto& pixel : image.pixels)
        pixel &= 0xFFFFFF;
    return image;
}

} // namespace

PixelImage captureDeviceContext(HDC deviceContext, const GuiRect& area)
{
    HDC memoryContext = CreateCompatibleDC(deviceContext);
    HBITMAP copy = CreateCompatibleBitmap(deviceContext, area.width(), area.height());
    HGDIOBJ previous = SelectObject(memoryContext, copy);
    BitBlt(memoryContext, 0, 0, area.width(), area.height(), deviceContext, area.left, area.top, SRCCOPY);
    // GetDIBits requires that the bitmap is not selected into a device context, so it is taken out
    // first.
    SelectObject(memoryContext, previous);
    PixelImage image = readSelected(memoryContext, copy, area.width(), area.height());
    DeleteObject(copy);
    DeleteDC(memoryContext);
    return image;
}

PixelImage captureWindow(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    HDC windowContext = GetDC(window);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    PixelImage image = captureDeviceContext(windowContext, {0, 0, client.right, client.bottom});
    ReleaseDC(window, windowContext);
    return image;
}

PixelImage readBitmap(HBITMAP bitmap)
{
    // A handle that GetObjectA cannot describe gives an empty 0 by 0 image.
    BITMAP description{};
    if (!GetObjectA(bitmap, sizeof description, &description))
        return {};
    HDC memoryContext = CreateCompatibleDC(nullptr);
    PixelImage image = readSelected(memoryContext, bitmap, description.bmWidth, description.bmHeight);
    DeleteDC(memoryContext);
    return image;
}

#endif
