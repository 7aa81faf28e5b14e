// The silence gate's test, eight frames at a time, on the samples' bits.
//
// Positive floats order as their bit patterns do, as integers, and NaN's
// patterns lie above +infinity's; negative floats have the sign bit set. So
// isSignal, a comparison in double against a positive threshold, holds for
// exactly one range of bit patterns, which SignalBits holds: found from
// isSignal itself, so that the two tests cannot disagree.
#pragma once

#include <cstdint>

struct SignalBits {
    std::uint32_t first; // the smallest float that counts as signal
    std::uint32_t count; // the patterns from first on that count

    static SignalBits ofTheGate();
    bool holds(std::uint32_t bits) const { return bits - first < count; }
};

// Over frames [from, to) of channels 0 to channels - 1: answers the first
// frame in which some channel holds a signal, or to; the frames before it
// are copied to the outputs (unless an output is its input).
int copyUntilSignal(const float* const* inputs, float* const* outputs, int channels, int from, int to,
                    const SignalBits& signal);

// The last frame in [from, to) in which some channel holds a signal, or -1.
int lastSignalFrame(const float* const* inputs, int channels, int from, int to, const SignalBits& signal);
