// Writes the noise table and the block sequence as a C++ source file.
#pragma once

#include <string>
#include <vector>

// The file's text: NoiseTable entries (given in units of 2^-20) as decimal
// literals of seven significant digits, then BlockSequence.
std::string writeTables(const std::vector<int>& noiseUnits, const std::vector<int>& sequence);
