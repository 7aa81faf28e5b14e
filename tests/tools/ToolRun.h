// Runs the stipple command in this process, and computes what the effect
// makes of a sound when a host drives it directly, to compare the files with.
#pragma once

#include <string>
#include <vector>

#include "ToolFiles.h"
#include "dsp/WordLengths.h"

struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

ToolRun runStipple(const std::vector<std::string>& args);

// The effect's own output for a sound, driven through the test host in
// overwriting calls of 512 frames, with the normalised parameter values
// given. A mono sound connects pin 0 only, as the tool does.
struct EffectParameters {
    float nullGuard = 0.0f;
    float mode = 0.0f;
    float quant = kWordLengths[kDefaultWordLength].normalized;
};
Sound effectOutput(const Sound& input, const EffectParameters& parameters);
