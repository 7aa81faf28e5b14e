// One sample's dither and word-length reduction, shared by the reference
// path and the vector kernels (for the groups of samples they cannot cut
// exactly), so that both compute exactly the same thing.
#pragma once

#include <cmath>
#include <cstdint>

#include "dsp/SilenceGate.h"

// The settings a run of samples is dithered with.
struct DitherStep {
    double noiseFactor; // noiseGain x noiseScale: a power of two, so noise x factor is exact
    float stepsPerUnit; // 2^(wordBits - 1)
    float unitsPerStep; // 2^-(wordBits - 1)
};

// From 2^31 steps on, v no longer fits the 32-bit Q; such a d is already a
// whole number of steps (its float spacing is coarser than one step), so it
// is the result as it stands.
constexpr float kWholeStepLimit = 2147483648.0f;

// Adds the noise value and cuts the sum to whole steps, rounding down, with a
// non-positive value that sits exactly on a step going one step lower.
// A sum whose v is not below 2^31 in size comes out as it is: so do the
// infinities, and NaN, which comes out as a quiet NaN of the same sign and
// payload (the sample itself, unless it was a signalling NaN).
inline float ditherSample(float x, double noise, const DitherStep& step)
{
    // Formed in double, rounded once to float.
    const float d = static_cast<float>(static_cast<double>(x) + noise * step.noiseFactor);
    const float v = d * step.stepsPerUnit; // exact: a power of two
    if (!(std::fabs(v) < kWholeStepLimit))
        return d;
    const std::int32_t q = v > 0.0f ? static_cast<std::int32_t>(v) : -static_cast<std::int32_t>(-v) - 1;
    return static_cast<float>(q) * step.unitsPerStep;
}

// The silence gate's test: a sample above the threshold, compared in double.
// +infinity is above it and counts as signal; NaN compares false and does
// not; -infinity, like every negative sample, does not.
inline bool isSignal(float x)
{
    return static_cast<double>(x) > kSignalThreshold;
}
