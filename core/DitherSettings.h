// What a stored value of each parameter means, read by the value texts and
// by the hand-over to the engine alike, so that what the host shows and what
// the engine plays cannot disagree.
//
// Values are kept unclamped in parameter units (a host may send any
// normalised value; the set snaps it to a whole step), so every value has a
// meaning: a switch ("NullGuard", "Mode") is on above 0.5, which makes a
// value below its range off and one above it on; "Quant" takes its nearest
// step, halves up, held to the rows of kWordLengths, so a value below its
// range is 8 bits and one at or above the top band (3.5 and up) is 24 bits.
// A saved value comes back on the same step and so with the same meaning.
#pragma once

#include <cmath>
#include <cstdint>

#include "dsp/WordLengths.h"

inline bool switchIsOn(float plain)
{
    return plain > 0.5f;
}

// The row of kWordLengths for a "Quant" value: 0 to kWordLengthCount - 1,
// also for NaN (0).
inline std::int32_t quantStep(float plain)
{
    const double nearest = std::floor(static_cast<double>(plain) + 0.5);
    if (!(nearest > 0.0)) {
        return 0;
    }
    return nearest < kWordLengthCount ? static_cast<std::int32_t>(nearest) : kWordLengthCount - 1;
}
