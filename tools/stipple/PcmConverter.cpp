#include "tools/stipple/PcmConverter.h"

#include <cmath>

PcmConverter::PcmConverter(int wordBits)
    : scale(std::ldexp(1.0f, wordBits - 1)), lowest(-scale), highest(scale - 1.0f),
      align(static_cast<std::int32_t>(std::int64_t{1} << (32 - wordBits)))
{
}

void PcmConverter::convert(const float* const* channels, int channelCount, std::size_t frames, std::int32_t* out)
{
    for (int c = 0; c < channelCount; ++c) {
        const float* in = channels[c];
        std::int32_t* to = out + c;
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
            *to = q * align;
        }
    }
}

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
