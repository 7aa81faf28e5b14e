/*
 * Derives the gate's range of bit patterns by stepping from the threshold's float until isSignal
 * changes its answer.
 */
#include "dsp/SignalScan.h"

#include <limits>

#include "dsp/DitherStep.h"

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

} // namespace

SignalBits SignalBits::ofTheGate()
{
    // The threshold's float, then the patterns around it.
    std::uint32_t first = bitsOf(static_cast<float>(kSignalThreshold));
    // The cast to float may round to either side of the threshold, so one loop steps down and the
    // other up.
    while (first > 0 && isSignal(floatOf(first - 1)))
        --first;
    while (!isSignal(floatOf(first)))
        ++first;
    const float infinity = std::numeric_limits<float>::infinity();
    const std::uint32_t last =
        isSignal(infinity) ? bitsOf(infinity) : bitsOf(std::numeric_limits<float>::max());
    // Both ends count: patterns 5 to 7 would give 7 - 5 + 1 = 3.
    return {first, last - first + 1};
}
