// The sizes of the nine bitmaps in the module's resources, as the artwork
// generator draws them: two panels, then the buttons with both looks
// stacked (off above, on below, 16 rows each).
#pragma once

#include <cstdint>

struct BitmapSize {
    std::int32_t id, width, height;
};

constexpr BitmapSize kBitmapSizes[] = {
    {1001, 282, 161}, {1002, 282, 161}, {1003, 33, 32}, {1004, 33, 32}, {1005, 33, 32},
    {1006, 33, 32},   {1007, 43, 32},   {1008, 43, 32}, {1009, 64, 32},
};

// The size of a bitmap in the table; a zero size for any other id.
constexpr BitmapSize bitmapSize(std::int32_t id)
{
    for (const BitmapSize& size : kBitmapSizes) {
        if (size.id == id)
            return size;
    }
    return {id, 0, 0};
}
