// Host-side audio helpers shared by the rungs: stereo buffers, and the checks
// every output must pass.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

struct StereoBuffer {
    explicit StereoBuffer(std::size_t frames, float fill = 0.0f) : left(frames, fill), right(frames, fill) {}
    float** channels(std::size_t offset = 0)
    {
        pointers[0] = left.data() + offset;
        pointers[1] = right.data() + offset;
        return pointers;
    }
    std::vector<float> left, right;
    float* pointers[2] = {};
};

// Music-like noise with stretches of silence, NaN, infinities, denormals and
// samples beyond full scale, as a faulty plug-in upstream may hand over.
StereoBuffer hostileInput(std::mt19937& random, std::size_t frames);

// Empty when every output is finite where its input is and, unless the gate
// may pass samples through, a whole number of steps of the word length.
std::string checkOutput(StereoBuffer& input, StereoBuffer& output, std::size_t frames, std::int32_t bits,
                        bool gateMayPass);

// Bit-for-bit equality, NaN payloads included.
bool sameSamples(const StereoBuffer& a, const StereoBuffer& b);
