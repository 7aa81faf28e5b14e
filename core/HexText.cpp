/*
 * Turns hexadecimal text into bytes, pair by pair: "3F" gives 63.
 */
#include "core/HexText.h"

#include <cstdio>
#include <cstring>

void decodeHexText(const char* text, std::uint8_t* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        // Zero-filled, so the two characters copied in are followed by a terminator.
        char pair[3] = {};
        std::memcpy(pair, text + 2 * i, 2);
        char digits[3] = {};
        unsigned int value = 0;
        if (std::sscanf(pair, "%2s", digits) != 1 || std::sscanf(digits, "%X", &value) != 1) {
            value = 0;
        }
        bytes[i] = static_cast<std::uint8_t>(value);
    }
}
