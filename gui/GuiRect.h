// A rectangle in the client space of the editor's window. Width and height
// are right - left and bottom - top, so for copies right and bottom are the
// first pixels outside; the hit tests count all four edges as inside. Nothing
// normalises a rectangle: right below left is simply a negative width.
#pragma once

#include <cstdint>

#include "gui/GuiPoint.h"

struct GuiRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;

    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }

    // Whether the point lies inside, all four edges included.
    bool contains(const GuiPoint& point) const
    {
        return left <= point.x && point.x <= right && top <= point.y && point.y <= bottom;
    }

    // Whether this rectangle meets the area: it does unless the area lies
    // wholly beyond one of its edges. A shared edge line or corner meets.
    bool meets(const GuiRect& area) const
    {
        if (area.right < left)
            return false;
        if (area.left > right)
            return false;
        if (area.bottom < top)
            return false;
        if (area.top > bottom)
            return false;
        return true;
    }
};
