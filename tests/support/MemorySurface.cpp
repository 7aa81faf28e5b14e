/*
 * Selects a 32-bit DIB section into a memory device context, so GDI drawing and direct pixel
 * access share the same memory. Each direct access flushes GDI first.
 */
#ifdef _WIN32

#include "MemorySurface.h"

MemorySurface::MemorySurface(std::int32_t width, std::int32_t height, std::uint32_t color)
    : width(width), height(height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    context = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(context, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    bits = static_cast<std::uint32_t*>(pixels);
    // The bitmap selected before is kept, because ours must be deselected before it can be
    // deleted.
    previous = SelectObject(context, bitmap);
    fill(color);
}

MemorySurface::~MemorySurface()
{
    SelectObject(context, previous);
    DeleteObject(bitmap);
    DeleteDC(context);
}

std::uint32_t MemorySurface::at(std::int32_t x, std::int32_t y) const
{
    GdiFlush(); // GDI may batch drawing into a DIB section
    // Rows have no padding at 32 bits: with width 10, pixel (3, 2) is element 23. The mask drops
    // the unused top byte.
    return bits[std::size_t(y) * width + x] & 0xFFFFFF;
}

void MemorySurface::fill(std::uint32_t color)
{
    // Drawing still queued would otherwise land on top of the fill.
    GdiFlush();
    for (std::int32_t i = 0; i < width * height; ++i)
        bits[i] = color;
}

PixelImage MemorySurface::image() const
{
    PixelImage copy;
    copy.width = width;
    copy.height = height;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            copy.pixels.push_back(at(x, y));
    return copy;
}

#endif
