/*
 * Builds a 24-bit BMP file from a PixelImage and counts the pixels in which a region of one image
 * disagrees with another. The writer gathers header and rows in memory and opens the target only
 * when the bytes are complete. The compare checks its coordinates first, because PixelImage::at
 * indexes without a bounds check.
 */
#ifdef _WIN32

#include "PixelImage.h"

#include <cstdio>

namespace {

void putLittleEndian(std::vector<unsigned char>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

bool inside(const PixelImage& image, std::int32_t x, std::int32_t y)
{
    return x >= 0 && y >= 0 && x < image.width && y < image.height;
}

} // namespace

bool writeBmpFile(const PixelImage& image, const std::string& path)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 + 3) &
    // ~3 gives 16.
    const std::uint32_t rowBytes = (std::uint32_t(image.width) * 3 + 3) & ~3u;
    const std::uint32_t dataBytes = rowBytes * std::uint32_t(image.height);
    std::vector<unsigned char> file;
    file.push_back('B');
    file.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header, so it is also the offset of the
    // pixels.
    putLittleEndian(file, 54 + dataBytes, 4);
    putLittleEndian(file, 0, 4);
    putLittleEndian(file, 54, 4);
    putLittleEndian(file, 40, 4);
    putLittleEndian(file, std::uint32_t(image.width), 4);
    putLittleEndian(file, std::uint32_t(image.height), 4);
    putLittleEndian(file, 1, 2);
    putLittleEndian(file, 24, 2);
    putLittleEndian(file, 0, 4);
    putLittleEndian(file, dataBytes, 4);
    putLittleEndian(file, 2835, 4); // 72 dpi
    putLittleEndian(file, 2835, 4);
    putLittleEndian(file, 0, 4);
    putLittleEndian(file, 0, 4);
    // A positive height in the header means bottom row first.
    for (std::int32_t y = image.height - 1; y >= 0; --y) {
        for (std::int32_t x = 0; x < image.width; ++x)
            putLittleEndian(file, image.at(x, y), 3); // blue, green, red
        for (std::uint32_t pad = std::uint32_t(image.width) * 3; pad < rowBytes; ++pad)
            file.push_back(0);
    }
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    // The result is kept so that fclose runs even after a short write; fclose can fail too, when
    // it flushes the buffer.
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && written;
}

RegionDifference compareRegion(const PixelImage& image, GuiPoint at, const PixelImage& reference,
                               const GuiRect& region)
{
    RegionDifference difference;
    for (std::int32_t y = region.top; y < region.bottom; ++y) {
        for (std::int32_t x = region.left; x < region.right; ++x) {
            const std::int32_t ix = at.x + x - region.left;
            const std::int32_t iy = at.y + y - region.top;
            // Both inside checks must come before the at calls.
            const bool same =
                inside(reference, x, y) && inside(image, ix, iy) && image.at(ix, iy) == reference.at(x, y);
            if (same)
                continue;
            if (difference.count++ == 0)
                difference.first = {x, y};
        }
    }
    return difference;
}

#endif
