// The toolkit's fonts: one face and default size per FontId.
#pragma once

#include <cstdint>

enum FontId : std::int32_t {
    fontBold = 0, // always bold, whatever the style bits
    fontHuge = 1,
    fontLarge = 2,
    fontPlain = 3,
    fontMedium = 4,
    fontSmall = 5,
    fontTiny = 6,
    fontSymbol = 7, // decorative family
};

struct FontInfo {
    const char* face;
    std::int32_t defaultSize; // character height in pixels
};

inline constexpr std::int32_t fontCount = 8;

// Indexed by FontId.
extern const FontInfo fontTable[fontCount];
