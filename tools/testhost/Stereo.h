// Two channels of audio as host buffers, for the tests and the validator
// that make audio calls.
#pragma once

#include <cstddef>
#include <vector>

struct Stereo {
    explicit Stereo(std::size_t frames, float fill = 0.0f) : left(frames, fill), right(frames, fill) {}

    // The channel pointers a host hands over, starting offset frames in.
    float** channels(std::size_t offset = 0)
    {
        pointers[0] = left.data() + offset;
        pointers[1] = right.data() + offset;
        return pointers;
    }

    bool operator==(const Stereo& other) const { return left == other.left && right == other.right; }

    std::vector<float> left;
    std::vector<float> right;
    float* pointers[2] = {};
};
