/*
 * Scales float samples to whole step counts and back, interleaving on the way out and separating
 * the channels on the way in. convert settles whole values within range inline and hands the rest
 * to slowPath, which rounds, clips and keeps the two counters. restore multiplies by the inverse
 * of the same scale and alignment and touches no counter.
 */
#include "tools/stipple/PcmConverter.h"

#include <cmath>

PcmConverter::PcmConverter(int wordBits)
    : scale(std::ldexp(1.0f, wordBits - 1)), lowest(-scale), highest(scale - 1.0f), wordBits(wordBits)
{
}

template <typename Sample>
void PcmConverter::convert(const float* const* channels, int channelCount, std::size_t frames, Sample* out)
{
    // Moves Q into the top bits of the sample.
    const std::int32_t align = static_cast<std::int32_t>(std::int64_t{1} << (8 * sizeof(Sample) - wordBits));
    for (int c = 0; c < channelCount; ++c) {
        const float* in = channels[c];
        Sample* to = out + c;
        for (std::size_t i = 0; i < frames; ++i, to += channelCount) {
            float v = in[i] * scale; // a power of two: exact
            std::int32_t q;
            // NaN fails both comparisons, so it reaches slowPath instead of the integer cast.
            if (v >= lowest && v <= highest) {
                // The cast drops a fraction, so a difference after converting back means the value
                // lay between two steps.
                q = static_cast<std::int32_t>(v);
                if (static_cast<float>(q) != v)
                    q = slowPath(in[i], v);
            } else {
                q = slowPath(in[i], v);
            }
            *to = static_cast<Sample>(q * align);
        }
    }
}

template <typename Sample>
void PcmConverter::restore(const Sample* in, int channelCount, std::size_t frames,
                           float* const* channels) const
{
    // The word length cancels out: in 32-bit samples, 16 bits give 2^15 * 2^16 and 20 bits 2^19 *
    // 2^12, both 2^31.
    const float unit =
        1.0f / (scale * static_cast<float>(std::int64_t{1} << (8 * sizeof(Sample) - wordBits)));
    for (int c = 0; c < channelCount; ++c)
        for (std::size_t i = 0; i < frames; ++i)
            channels[c][i] = static_cast<float>(in[i * channelCount + c]) * unit;
}

// The template bodies live in this source file, so another sample type needs its own instantiation
// here to link.
template void PcmConverter::restore<std::int16_t>(const std::int16_t*, int, std::size_t, float* const*) const;
template void PcmConverter::restore<std::int32_t>(const std::int32_t*, int, std::size_t, float* const*) const;
template void PcmConverter::convert<std::int16_t>(const float* const*, int, std::size_t, std::int16_t*);
template void PcmConverter::convert<std::int32_t>(const float* const*, int, std::size_t, std::int32_t*);

std::int32_t PcmConverter::slowPath(float sample, float scaled)
{
    if (!std::isfinite(sample))
        return 0;                           // the run counts these in its input
    float rounded = std::nearbyint(scaled); // a huge sample scales to infinity: clipped below
    // Tested after rounding: at 16 bits, 32767.4 becomes 32767 and counts as off-step, not as
    // clipped.
    if (rounded > highest) {
        ++clipped;
        return static_cast<std::int32_t>(highest);
    }
    if (rounded < lowest) {
        ++clipped;
        return static_cast<std::int32_t>(lowest);
    }
    if (rounded != scaled)
        ++offStep;
    return static_cast<std::int32_t>(rounded);
}
