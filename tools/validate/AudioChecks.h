// Host-side audio helpers shared by the rungs: the checks every output must
// pass.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tools/testhost/Stereo.h"

// Music-like noise with stretches of silence, NaN, infinities, denormals and
// samples beyond full scale, as a faulty plug-in upstream may hand over.
Stereo hostileInput(std::mt19937& random, std::size_t frames);

// Empty when every output is finite where its input is and, unless the gate
// may pass samples through, a whole number of steps of the word length.
std::string checkOutput(Stereo& input, Stereo& output, std::size_t frames, std::int32_t bits,
                        bool gateMayPass);

// Bit-for-bit equality, NaN payloads included.
bool sameSamples(const Stereo& a, const Stereo& b);
