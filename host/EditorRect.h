// The editor's rectangle as the host reads it: four signed 16-bit values.
#pragma once

#include <cstdint>

struct EditorRect {
    std::int16_t top;
    std::int16_t left;
    std::int16_t bottom;
    std::int16_t right;
};
static_assert(sizeof(EditorRect) == 8, "EditorRect is four 16-bit values");
