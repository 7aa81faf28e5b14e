// A memory device context drawing into a 32-bit bitmap whose pixels the test
// reads and writes directly: the surface for drawing tests without a window.
#pragma once

#ifdef _WIN32

#include <cstdint>

#include "PixelImage.h"
#include "gui/Windows.h"

class MemorySurface {
  public:
    MemorySurface(std::int32_t width, std::int32_t height, std::uint32_t fill = 0x000000);
    ~MemorySurface();
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;

    HDC deviceContext() const { return context; }
    std::uint32_t at(std::int32_t x, std::int32_t y) const; // 0x00RRGGBB
    void fill(std::uint32_t color);
    PixelImage image() const;

    const std::int32_t width;
    const std::int32_t height;

  private:
    HDC context;
    HBITMAP bitmap;
    HGDIOBJ previous;
    std::uint32_t* bits = nullptr; // top row first
};

#endif
