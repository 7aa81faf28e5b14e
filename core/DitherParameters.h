// The effect's three parameters: their indices, names and ranges, written
// once. Read by the parameter set, the effect, the editor, the command-line
// tool and the tests. Only the word-length table comes in, so every layer
// above dsp/ may read it.
#pragma once

#include <cstdint>

#include "dsp/WordLengths.h"

enum DitherParameter : std::int32_t {
    ParamNullGuard = 0, // 0: silence gate off, 1: on
    ParamMode = 1,      // 0: normal noise level, 1: low
    ParamQuant = 2,     // the row of kWordLengths: 0..3 for 8, 16, 20, 24 bits
};

constexpr std::int32_t kDitherParameterCount = 3;

struct DitherParameterDescriptor {
    const char* name;
    const char* label;
    float value; // at start, in parameter units
    float minimum;
    float maximum;
    float step;
    std::int32_t automatable;
    std::int32_t tracked;
    std::int32_t dataSize; // 4: one float; every parameter here is one
};

// In index order. Every parameter is tracked, so each starts out flagged as
// changed and its first value reaches the engine at the first audio call.
constexpr DitherParameterDescriptor kDitherParameters[kDitherParameterCount] = {
    {"NullGuard", "", 0.0f, 0.0f, 1.0f, 1.0f, 1, 1, 4},
    {"Mode", "", 0.0f, 0.0f, 1.0f, 1.0f, 1, 1, 4},
    {"Quant", "", static_cast<float>(kDefaultWordLength), 0.0f, static_cast<float>(kWordLengthCount - 1),
     1.0f, 1, 1, 4},
};
