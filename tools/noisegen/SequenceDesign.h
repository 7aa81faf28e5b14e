// Designs the block sequence: 2048 block numbers, 0 to 7, in which the noise
// blocks are played.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kDesignSequenceLength = 2048;

std::vector<int> designBlockSequence(std::uint64_t seed);
