// Hexadecimal text to bytes, as the factory bank is stored.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes count bytes from 2 × count hexadecimal digits, high digit first,
// each pair read as a two-character string and then as a hexadecimal
// number. A pair that is not a number gives 0. text must hold 2 × count
// characters.
void decodeHexText(const char* text, std::uint8_t* bytes, std::size_t count);
