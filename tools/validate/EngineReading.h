// What the engine of an effect is set to, read from the outside: from the
// sound of two short runs through its audio entry, as a host would hear it.
#pragma once

#include <cstdint>

#include "tools/validate/Instance.h"

struct EngineReading {
    bool available = false; // false when the effect wrote no output (no channels, no processor)
    bool gate = false;      // silence passes through untouched after the hold
    bool low = false;       // the noise spans +-2 steps, not +-4
    std::int32_t bits = 0;  // the coarsest word grid every output lies on; 0 for none
};

// Runs 4096 frames of a steady signal and then 12000 frames of silence, in
// calls of callFrames, and reads the settings from the outputs. It moves the
// effect's noise and its gate's hold on, and changes nothing else.
EngineReading readEngine(const Instance& effect, std::int32_t callFrames = 64);
