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
            if (v >= lowest && v <= highest) {
                q = static_cast<std::int32_t>(v);
                if (static_cast<float>(q) != v)
                    q = slowPath(v);
            } else {
                q = slowPath(v);
            }
            *to = static_cast<Sample>(q * align);
        }
    }
}

template void PcmConverter::convert<std::int16_t>(const float* const*, int, std::size_t, std::int16_t*);
template void PcmConverter::convert<std::int32_t>(const float* const*, int, std::size_t, std::int32_t*);

std::int32_t PcmConverter::slowPath(float scaled)
{
    if (std::isnan(scaled)) {
        ++clipped;
        return 0;
    }
    float rounded = std::nearbyint(scaled);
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
