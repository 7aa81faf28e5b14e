// One parameter's descriptor and current value, as the parameter set keeps it.
#pragma once

#include <atomic>
#include <cstdint>

constexpr int kParameterTextSize = 16; // name and label fields, terminator included

struct ParameterInfo {
    // Written by the user-interface side, read by the audio side.
    std::atomic<float> value{0.0f}; // in parameter units
    float minimum = 0.0f;
    float maximum = 0.0f;
    float step = 0.0f;            // 0 or less: continuous
    float rangeReciprocal = 0.0f; // 1 / (maximum - minimum)
    float stepCount = 0.0f;       // (maximum - minimum) / step, or 0 when continuous
    char label[kParameterTextSize] = {};
    char name[kParameterTextSize] = {};
    std::int32_t automatable = 0;
    std::int32_t dataSize = 4; // 4: one float in value; otherwise a data block of that many bytes
    // 1 while a change waits to be taken; flipped only by atomic exchanges,
    // so every 0 -> 1 and 1 -> 0 transition is seen by exactly one side.
    std::atomic<std::int32_t> changed{0};
    std::int32_t tracked = 0; // set once by addParameter, before the set is shared
};
