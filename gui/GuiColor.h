// A colour as four bytes in memory order red, green, blue, alpha. Alpha
// travels with the colour but no drawing operation reads it.
#pragma once

#include <cstdint>

struct GuiColor {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    std::uint8_t alpha;

    // The Windows colour value (a COLORREF): red in the lowest byte, alpha
    // dropped.
    std::uint32_t windowsValue() const
    {
        return std::uint32_t(red) | std::uint32_t(green) << 8 | std::uint32_t(blue) << 16;
    }
};

// Compile-time constants, so they are in place before any code of the
// module runs.
inline constexpr GuiColor colorDefaultKey{255, 255, 255, 0}; // the key colour every bitmap starts with
inline constexpr GuiColor colorBlack{0, 0, 0, 0};
inline constexpr GuiColor colorWhite{255, 255, 255, 0};
inline constexpr GuiColor colorGrey{127, 127, 127, 0};
inline constexpr GuiColor colorRed{255, 0, 0, 0};
inline constexpr GuiColor colorGreen{0, 255, 0, 0};
inline constexpr GuiColor colorBlue{0, 0, 255, 0};
inline constexpr GuiColor colorYellow{255, 255, 0, 0};
inline constexpr GuiColor colorMagenta{255, 0, 255, 0};
inline constexpr GuiColor colorCyan{0, 255, 255, 0};
