// Any number of channel buffers, with the pointer arrays the engine and the
// processor take.
#pragma once

#include <vector>

struct Channels {
    Channels(int count, int frames) : data(count, std::vector<float>(frames))
    {
        for (auto& channel : data)
            pointers.push_back(channel.data());
    }
    float* const* out() { return pointers.data(); }
    const float* const* in() const { return pointers.data(); }
    // Pointers to frame `offset` of every channel.
    std::vector<float*> at(int offset)
    {
        std::vector<float*> shifted;
        for (auto& channel : data)
            shifted.push_back(channel.data() + offset);
        return shifted;
    }
    std::vector<std::vector<float>> data;
    std::vector<float*> pointers;
};
