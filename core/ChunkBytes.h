// Byte order of chunks: every float and every 32-bit word of a data block is
// held most significant byte first, whatever the machine's own order.
#pragma once

#include <cstddef>
#include <cstdint>

void writeFloatMsbFirst(float value, std::uint8_t* bytes);
float readFloatMsbFirst(const std::uint8_t* bytes);
// In place, each 32-bit word of a data block of size bytes. A block whose
// size is not a multiple of 4 stays in machine order.
void wordsToMsbFirst(std::uint8_t* bytes, std::size_t size);
void wordsToMachineOrder(std::uint8_t* bytes, std::size_t size);
