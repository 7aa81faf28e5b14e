// Shared pieces of the engine tests: deterministic random and adversarial samples, and the noise a fresh
// engine reads at a given frame.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp/NoiseDither.h"
#include "dsp/NoiseTable.h"
#include "support/Channels.h"
#include "support/OwnedEngine.h"

namespace dither_test {

class Lcg {
  public:
    explicit Lcg(std::uint32_t seed) : state(seed) {}
    std::uint32_t next()
    {
        state = state * 1664525u + 1013904223u;
        return state;
    }
    int below(int bound) { return static_cast<int>((next() >> 8) % static_cast<std::uint32_t>(bound)); }
    float uniform(float low, float high) { return low + (high - low) * ((next() >> 8) / 16777216.0f); }

  private:
    std::uint32_t state;
};

// The noise value channel `channel` of a fresh engine reads at frame `frame`:
// the first channel of a pair (and a lone channel) reads the sequence's block,
// the second the block four on.
inline double noiseAt(long long frame, int channel)
{
    const int entry = static_cast<int>((frame / kNoiseBlockLength) % kBlockSequenceLength);
    const int block = (BlockSequence[entry] + (channel % 2 == 1 ? 4 : 0)) % kNoiseBlockCount;
    return NoiseTable[block * kNoiseBlockLength + frame % kNoiseBlockLength];
}

// One hard sample for a word length, chosen at random among the kinds that
// matter: steps and their neighbours (before and after the noise is added),
// zeros, denormals, huge values, non-finite values, and the gate threshold.
inline float adversarialSample(Lcg& random, int wordBits, double noise, double noiseFactor)
{
    const float step = std::ldexp(1.0f, -(wordBits - 1));
    const float onStep = step * static_cast<float>(random.below(64) - 32);
    switch (random.below(14)) {
    case 0:
        return onStep;
    case 1:
        return std::nextafter(onStep, 1.0f);
    case 2:
        return std::nextafter(onStep, -1.0f);
    case 3: {
        // d lands on, or a float away from, a step.
        const float x = static_cast<float>(static_cast<double>(onStep) - noise * noiseFactor);
        const int side = random.below(3);
        return side == 0 ? x : std::nextafter(x, side == 1 ? 1.0f : -1.0f);
    }
    case 4:
        return random.below(2) ? 0.0f : -0.0f;
    case 5:
        return (random.below(2) ? 1.0f : -1.0f) * FLT_MIN * random.uniform(0.0f, 1.0f);
    case 6:
        return (random.below(2) ? 1.0f : -1.0f) * std::ldexp(1.0f, 31 - (wordBits - 1)) *
               random.uniform(0.5f, 2.0f);
    case 7: {
        const float huge[] = {1e30f, -1e30f, FLT_MAX, -FLT_MAX, 1.5f, -1.5f, 65536.0f, -65536.0f};
        return huge[random.below(8)];
    }
    case 8: {
        const float odd[] = {std::numeric_limits<float>::quiet_NaN(),
                             -std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::signaling_NaN(),
                             std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
        return odd[random.below(5)];
    }
    case 9: {
        const float t = static_cast<float>(kSignalThreshold);
        const float near[] = {t, std::nextafter(t, 0.0f), std::nextafter(t, 1.0f), std::ldexp(1.0f, -23)};
        return near[random.below(4)];
    }
    default:
        return random.uniform(-1.0f, 1.0f);
    }
}

inline bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace dither_test
