// Designs the noise table: 8 blocks of 4096 whole numbers from -128 to 127
// (units of 2^-20) with the histogram, spectrum and block ends the dither
// engine relies on.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kDesignBlockLength = 4096;
constexpr int kDesignBlockCount = 8;

// Entries in units of 2^-20, block after block.
std::vector<int> designNoiseTable(std::uint64_t seed);
