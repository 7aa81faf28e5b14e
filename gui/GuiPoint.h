// A pixel position in the client space of the editor's window: x grows to
// the right, y downwards.
#pragma once

#include <cstdint>

struct GuiPoint {
    std::int32_t x;
    std::int32_t y;
};
