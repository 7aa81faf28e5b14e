#include "dsp/SignalScan.h"

#include <cstring>
#include <limits>

#include "dsp/DitherStep.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

std::uint32_t bitsOf(float x)
{
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

float floatOf(std::uint32_t bits)
{
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

constexpr int kGroup = 8;

bool frameHolds(const float* const* inputs, int channels, int frame, const SignalBits& signal)
{
    for (int c = 0; c < channels; ++c)
        if (signal.holds(bitsOf(inputs[c][frame])))
            return true;
    return false;
}

#if defined(__SSE2__)
// unsigned (bits - first) < count, as a signed comparison of both sides
// moved down by 2^31.
struct GroupTest {
    explicit GroupTest(const SignalBits& signal)
        : shift(_mm_set1_epi32(static_cast<int>(0x80000000u - signal.first))),
          bound(_mm_set1_epi32(static_cast<int>(signal.count ^ 0x80000000u)))
    {
    }
    __m128i hits(const float* p) const
    {
        const __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return _mm_cmplt_epi32(_mm_add_epi32(bits, shift), bound);
    }
    // Frames [frame, frame + 8) of every channel.
    bool any(const float* const* inputs, int channels, int frame) const
    {
        __m128i found = _mm_setzero_si128();
        for (int c = 0; c < channels; ++c)
            found = _mm_or_si128(found, _mm_or_si128(hits(inputs[c] + frame), hits(inputs[c] + frame + 4)));
        return _mm_movemask_epi8(found) != 0;
    }
    __m128i shift, bound;
};
#else
struct GroupTest {
    explicit GroupTest(const SignalBits& signal) : signal(signal) {}
    bool any(const float* const* inputs, int channels, int frame) const
    {
        bool found = false;
        for (int k = frame; k < frame + kGroup; ++k)
            found |= frameHolds(inputs, channels, k, signal);
        return found;
    }
    SignalBits signal;
};
#endif

} // namespace

SignalBits SignalBits::ofTheGate()
{
    // The threshold's float, then the patterns around it.
    std::uint32_t first = bitsOf(static_cast<float>(kSignalThreshold));
    while (first > 0 && isSignal(floatOf(first - 1)))
        --first;
    while (!isSignal(floatOf(first)))
        ++first;
    const float infinity = std::numeric_limits<float>::infinity();
    const std::uint32_t last =
        isSignal(infinity) ? bitsOf(infinity) : bitsOf(std::numeric_limits<float>::max());
    return {first, last - first + 1};
}

int copyUntilSignal(const float* const* inputs, float* const* outputs, int channels, int from, int to,
                    const SignalBits& signal)
{
    const GroupTest test(signal);
    int frame = from;
    while (frame + kGroup <= to && !test.any(inputs, channels, frame))
        frame += kGroup;
    while (frame < to && !frameHolds(inputs, channels, frame, signal))
        ++frame;
    for (int c = 0; c < channels; ++c)
        if (outputs[c] != inputs[c] && frame > from)
            std::memmove(outputs[c] + from, inputs[c] + from, sizeof(float) * (frame - from));
    return frame;
}

int lastSignalFrame(const float* const* inputs, int channels, int from, int to, const SignalBits& signal)
{
    const GroupTest test(signal);
    int end = to;
    while (end - kGroup >= from && !test.any(inputs, channels, end - kGroup))
        end -= kGroup;
    for (int frame = end - 1; frame >= from; --frame)
        if (frameHolds(inputs, channels, frame, signal))
            return frame;
    return -1;
}
