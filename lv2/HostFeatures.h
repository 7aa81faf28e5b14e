// What the adapter takes from the features an LV2 host offers at
// instantiation: the URID map, for the state's types, and the largest block
// the host will hand to run(). Either may be missing (lv2apply offers none).
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

struct HostFeatures {
    // Without the options feature: a length that keeps the effect's buffers
    // small. Longer run() calls are split into pieces of this length.
    static constexpr int defaultMaxBlock = 4096;
    // An announced length above this is split as well, rather than making
    // the effect allocate for it.
    static constexpr int largestMaxBlock = 16384;

    LV2_URID_Map* map = nullptr;
    int maxBlockFrames = defaultMaxBlock;

    static HostFeatures read(const LV2_Feature* const* features);
};
