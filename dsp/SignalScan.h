// The silence gate's test, eight frames at a time.
//
// Positive floats order as their bit patterns do, as integers, and NaN's
// patterns lie above +infinity's; negative floats have the sign bit set. So
// isSignal, a comparison in double against a positive threshold, holds for
// exactly one range of bit patterns, which SignalBits holds: found from
// isSignal itself, so that the two tests cannot disagree. The range ends
// with +infinity, so the vector scans compare the floats themselves (see
// lastBelow), which takes one operation where the bits take two.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "dsp/StreamAhead.h"

struct SignalBits {
    std::uint32_t first; // the smallest float that counts as signal
    std::uint32_t count; // the patterns from first on that count

    static SignalBits ofTheGate();
    // The float just below first. The gate's signals run up to +infinity,
    // so as floats they are exactly those above it, in an ordered comparison
    // (NaN is above nothing); with the host's denormals-are-zero mode too,
    // since first is a normal float.
    float lastBelow() const
    {
        const std::uint32_t bits = first - 1;
        float x;
        std::memcpy(&x, &bits, sizeof x);
        return x;
    }
    bool holds(float x) const
    {
        std::uint32_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        return bits - first < count;
    }
};

// Over frames [from, to) of channels 0 to channels - 1: answers the first
// frame in which some channel holds a signal, or to; the frames before it
// are copied to the outputs (unless an output is its input).
using SignalCopy = int (*)(const float* const* inputs, float* const* outputs, int channels, int from, int to,
                           const SignalBits& signal);

// Over frames [from, to) of channels 0 to channels - 1: answers where the
// frames that end the range and hold +0.0 (digital silence) in every
// channel begin, counted in groups of eight back from to (to itself when
// the last group holds anything else, or the range is shorter than a
// group). -0.0 does not count: its pattern is not all zeros.
using ZeroScan = int (*)(const float* const* inputs, int channels, int from, int to);

// Over frames [0, count): when they are at least a group and every channel
// holds +0.0 in all of them, copies channel c's count values from zeros[c]
// to its output and answers true; otherwise writes nothing and answers
// false. The inputs are all read first: an output may be its input.
using SilenceCopy = bool (*)(const float* const* inputs, float* const* outputs, const float* const* zeros,
                             int channels, int count);

// Over frames [from, to) of channels 0 to channels - 1, in a call far
// larger than the caches: block by block of 32 frames, as long as every
// channel holds +0.0 throughout the block, writes the block's values from
// zeros[c % 2] (which hold the values for frames from `from` on) to channel
// c's output, past the caches where the output's alignment allows it.
// Answers the first frame not so written: where the first block begins
// that holds anything else, or where fewer than 32 frames remain. Each
// block's inputs are read before its outputs are written: an output may be
// its input.
using SilenceStream = int (*)(const float* const* inputs, float* const* outputs, const float* const* zeros,
                              int channels, int from, int to);

// The scans around a test of eight frames: Test provides frames(inputs,
// channels, frame), a mask whose bit k is set when frame + k holds a signal
// in some channel; block(inputs, channels, frame), whether any of the 32
// frames from frame on does, which a long silence is scanned with;
// copy(inputs, outputs, channel, frame, count), which copies count (8 or 32)
// frames from frame on of one channel; zeros(inputs, channels, frame,
// count), whether the count (8 or 32) frames from frame on hold +0.0 in
// every channel; stream(from, to), which copies one block of 32 floats with
// stores that bypass the caches where to's alignment allows them, and
// settle(), after which such stores are ordered before any later one.
namespace signal_scan {

constexpr int kGroup = 8;
constexpr int kBlock = 32;

inline bool frameHolds(const float* const* inputs, int channels, int frame, const SignalBits& signal)
{
    for (int c = 0; c < channels; ++c)
        if (signal.holds(inputs[c][frame]))
            return true;
    return false;
}

// The channels' pointers as the scans read them. With a fixed channel
// count (1 or 2) they are a copy of their own, which no store can reach, so
// the loops over the channels unroll and the pointers stay in registers:
// the vector stores may alias anything, and through the caller's arrays
// every copy read them again. With any other count (0), the caller's arrays.
template <int fixedChannels> struct ChannelPointers {
    ChannelPointers(const float* const* in, float* const* out, int)
    {
        for (int c = 0; c < fixedChannels; ++c) {
            inputs[c] = in[c];
            outputs[c] = out[c];
        }
    }
    static constexpr int count = fixedChannels;
    const float* inputs[fixedChannels];
    float* outputs[fixedChannels];
};
template <> struct ChannelPointers<0> {
    ChannelPointers(const float* const* in, float* const* out, int channels)
        : inputs(in), outputs(out), count(channels)
    {
    }
    const float* const* inputs;
    float* const* outputs;
    int count;
};

// run(fixed) with fixed an integral constant: 1 or 2 when that is the
// channel count, 0 for any other.
template <typename Run> int withFixedChannels(int channels, Run run)
{
    if (channels == 2)
        return run(std::integral_constant<int, 2>{});
    if (channels == 1)
        return run(std::integral_constant<int, 1>{});
    return run(std::integral_constant<int, 0>{});
}

template <typename Test, int fixedChannels>
int copyUntilSignalIn(const float* const* callerInputs, float* const* callerOutputs, int channels, int from,
                      int to, const SignalBits& signal)
{
    const ChannelPointers<fixedChannels> pointers(callerInputs, callerOutputs, channels);
    const auto inputs = pointers.inputs;
    const auto outputs = pointers.outputs;
    const int n = pointers.count;
    const Test test(signal);
    bool copy = false; // in place, there is nothing to copy
    for (int c = 0; c < n; ++c)
        copy |= outputs[c] != inputs[c];
    int frame = from;
    for (; frame + kBlock <= to && !test.block(inputs, n, frame); frame += kBlock)
        if (copy)
            for (int c = 0; c < n; ++c)
                test.copy(inputs, outputs, c, frame, kBlock);
    const auto copyUpTo = [&](int end) {
        for (; frame < end; ++frame)
            for (int c = 0; c < n; ++c)
                outputs[c][frame] = inputs[c][frame];
        return end;
    };
    for (; frame + kGroup <= to; frame += kGroup) {
        if (const unsigned mask = test.frames(inputs, n, frame))
            return copyUpTo(frame + __builtin_ctz(mask));
        if (copy)
            for (int c = 0; c < n; ++c)
                test.copy(inputs, outputs, c, frame, kGroup);
    }
    // The last few frames as the group that ends with the range: its frames
    // before `frame` hold no signal (they were tested), and copied again
    // they keep their values.
    if (frame < to && to - from >= kGroup) {
        const int start = to - kGroup;
        if (const unsigned mask = test.frames(inputs, n, start))
            return copyUpTo(start + __builtin_ctz(mask));
        if (copy)
            for (int c = 0; c < n; ++c)
                test.copy(inputs, outputs, c, start, kGroup);
        return to;
    }
    for (; frame < to && !frameHolds(inputs, n, frame, signal); ++frame)
        for (int c = 0; c < n; ++c)
            outputs[c][frame] = inputs[c][frame];
    return frame;
}

template <typename Test>
int copyUntilSignal(const float* const* inputs, float* const* outputs, int channels, int from, int to,
                    const SignalBits& signal)
{
    return withFixedChannels(channels, [&](auto fixed) {
        return copyUntilSignalIn<Test, decltype(fixed)::value>(inputs, outputs, channels, from, to, signal);
    });
}

// It stores nothing, so it reads the caller's array; a fixed channel count
// unrolls the loops over the channels.
template <typename Test> int zeroTailStart(const float* const* inputs, int channels, int from, int to)
{
    return withFixedChannels(channels, [&](auto fixed) {
        const int n = fixed() != 0 ? fixed() : channels;
        int frame = to;
        while (frame - kBlock >= from && Test::zeros(inputs, n, frame - kBlock, kBlock))
            frame -= kBlock;
        while (frame - kGroup >= from && Test::zeros(inputs, n, frame - kGroup, kGroup))
            frame -= kGroup;
        return frame;
    });
}

// Group by group from frame 0, the last one moved back to end with the
// range (so it may overlap the one before it): first the test, then the
// copy. The loops over the channels unroll for a fixed count, and the
// pointers stay in registers.
template <typename Test>
bool copyIfSilent(const float* const* callerInputs, float* const* callerOutputs, const float* const* zeros,
                  int channels, int count)
{
    return withFixedChannels(channels, [&](auto fixed) {
        const ChannelPointers<decltype(fixed)::value> pointers(callerInputs, callerOutputs, channels);
        const ChannelPointers<decltype(fixed)::value> sources(zeros, callerOutputs, channels);
        const int last = count - kGroup;
        if (last < 0)
            return false;
        for (int k = 0;; k = std::min(k + kGroup, last)) {
            if (!Test::zeros(pointers.inputs, pointers.count, k, kGroup))
                return false;
            if (k == last)
                break;
        }
        for (int k = 0;; k = std::min(k + kGroup, last)) {
            for (int c = 0; c < pointers.count; ++c)
                Test::copy(sources.inputs, pointers.outputs, c, k, kGroup);
            if (k == last)
                return true;
        }
    });
}

// The inputs of the blocks ahead are asked for as the copy goes, as the
// kernel asks for its own in streamed runs.
template <typename Test>
int streamSilence(const float* const* callerInputs, float* const* callerOutputs, const float* const* zeros,
                  int channels, int from, int to)
{
    return withFixedChannels(channels, [&](auto fixed) {
        const ChannelPointers<decltype(fixed)::value> pointers(callerInputs, callerOutputs, channels);
        const int n = pointers.count;
        int frame = from;
        for (; frame + kBlock <= to && Test::zeros(pointers.inputs, n, frame, kBlock); frame += kBlock)
            for (int c = 0; c < n; ++c) {
                stream_ahead::ask<false>(pointers.inputs[c], frame, kBlock);
                Test::stream(zeros[c % 2] + (frame - from), pointers.outputs[c] + frame);
            }
        Test::settle();
        return frame;
    });
}

// Every channel holds +0.0 in the frame.
inline bool frameIsZero(const float* const* inputs, int channels, int frame)
{
    std::uint32_t any = 0;
    for (int c = 0; c < channels; ++c) {
        std::uint32_t bits;
        std::memcpy(&bits, inputs[c] + frame, sizeof bits);
        any |= bits;
    }
    return any == 0;
}

} // namespace signal_scan
