// The dither engine's constant data: the stored noise signal and the order in
// which its blocks are played. The data lives in NoiseTable.cpp, which
// tools/noisegen writes.
#pragma once

#include <cstdint>

constexpr int kNoiseBlockLength = 4096;
constexpr int kNoiseBlockCount = 8;
constexpr int kNoiseTableLength = kNoiseBlockLength * kNoiseBlockCount;
constexpr int kBlockSequenceLength = 2048;

// 8 blocks of 4096 samples; every entry is n x 2^-20 for a whole n from -128
// to 127, as the nearest double to its seven-digit decimal form.
extern const double NoiseTable[kNoiseTableLength];
// Block numbers, 0 to 7, in playing order.
extern const std::uint8_t BlockSequence[kBlockSequenceLength];
