// What a drop on the editor window carries, as offered to the views.
#pragma once

#include <cstdint>

enum DropKind : std::int32_t {
    dropFiles = 0, // items: one zero-terminated path per file; count: the number of paths
    dropText = 1,  // items: one pointer to the text block; count: the block's size in bytes
};
