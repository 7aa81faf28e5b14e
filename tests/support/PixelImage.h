// Pixels read back from Windows (a window, a bitmap, a device context) as
// 0x00RRGGBB words, top row first, with a writer for 24-bit BMP files and a
// region compare for tests that check what reached the screen.
#pragma once

#ifdef _WIN32

#include <cstdint>
#include <string>
#include <vector>

#include "gui/GuiPoint.h"
#include "gui/GuiRect.h"

struct PixelImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels; // width * height, row by row from the top

    std::uint32_t at(std::int32_t x, std::int32_t y) const { return pixels[std::size_t(y) * width + x]; }
};

// Writes a 24-bit bottom-up BMP file; false when the file cannot be written.
bool writeBmpFile(const PixelImage& image, const std::string& path);

struct RegionDifference {
    std::int32_t count = 0; // pixels that differ; out-of-range pixels count as differing
    GuiPoint first{-1, -1}; // the first differing pixel, in reference coordinates
};

// Compares region of reference with the pixels of image whose top-left is at
// `at` (so reference pixel (x, y) meets image pixel (at.x + x - region.left,
// at.y + y - region.top)).
RegionDifference compareRegion(const PixelImage& image, GuiPoint at, const PixelImage& reference,
                               const GuiRect& region);

#endif
