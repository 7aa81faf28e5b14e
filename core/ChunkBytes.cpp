/*
 * Words become bytes and come back by shifts alone, so the code never asks for the machine's byte
 * order; floats travel as their 32-bit patterns.
 */
#include "core/ChunkBytes.h"

#include <cstring>

namespace {

void putWordMsbFirst(std::uint32_t word, std::uint8_t* bytes)
{
    bytes[0] = static_cast<std::uint8_t>(word >> 24);
    bytes[1] = static_cast<std::uint8_t>(word >> 16);
    bytes[2] = static_cast<std::uint8_t>(word >> 8);
    bytes[3] = static_cast<std::uint8_t>(word);
}

std::uint32_t getWordMsbFirst(const std::uint8_t* bytes)
{
    // Each byte is widened before its shift: as a promoted int, 0x80 or more moved up by 24 would
    // reach the sign bit.
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

} // namespace

void writeFloatMsbFirst(float value, std::uint8_t* bytes)
{
    // Copies the bits without converting the number: 1.0f is 0x3F800000, written as 3F 80 00 00.
    std::uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    putWordMsbFirst(word, bytes);
}

float readFloatMsbFirst(const std::uint8_t* bytes)
{
    const std::uint32_t word = getWordMsbFirst(bytes);
    float value = 0.0f;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

void wordsToMsbFirst(std::uint8_t* bytes, std::size_t size)
{
    if (size % 4 != 0) {
        return;
    }
    for (std::size_t at = 0; at < size; at += 4) {
        // The copy holds the whole word before its bytes are overwritten, and memcpy accepts any
        // alignment.
        std::uint32_t word = 0;
        std::memcpy(&word, bytes + at, sizeof word);
        putWordMsbFirst(word, bytes + at);
    }
}

void wordsToMachineOrder(std::uint8_t* bytes, std::size_t size)
{
    // Same test as in wordsToMsbFirst, so a block skipped there is skipped here and round trips
    // agree.
    if (size % 4 != 0) {
        return;
    }
    for (std::size_t at = 0; at < size; at += 4) {
        const std::uint32_t word = getWordMsbFirst(bytes + at);
        std::memcpy(bytes + at, &word, sizeof word);
    }
}
