/*
 * Makes difficult input for an effect and judges what comes out. The input draws on the caller's
 * random generator alone, so the same generator state gives the same samples again. The output
 * check walks both channels sample by sample and reports the first fault as text, while the
 * comparison of two buffers works on raw bytes.
 */
#include "tools/validate/AudioChecks.h"

#include <cmath>
#include <cstring>
#include <limits>

Stereo hostileInput(std::mt19937& random, std::size_t frames)
{
    Stereo input(frames);
    std::uniform_real_distribution<float> music(-0.9f, 0.9f);
    std::uniform_int_distribution<int> kind(0, 99);
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                              -std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::denorm_min(),
                              -1.0e-40f,
                              3.0f,
                              -70000.0f,
                              1.0e30f,
                              -0.0f};
    std::uniform_int_distribution<std::size_t> special(0, sizeof specials / sizeof specials[0] - 1);
    bool silent = false;
    for (std::size_t i = 0; i < frames; ++i) {
        // One frame in a hundred on average switches silence on or off, for both channels
        // together.
        if (kind(random) == 0)
            silent = !silent;
        for (float* channel : {input.left.data(), input.right.data()}) {
            // Outside silence about 3 samples in 100 are special values, drawn for each channel on
            // its own.
            const int k = kind(random);
            channel[i] = silent ? 0.0f : k < 3 ? specials[special(random)] : music(random);
        }
    }
    return input;
}

std::string checkOutput(Stereo& input, Stereo& output, std::size_t frames, std::int32_t bits,
                        bool gateMayPass)
{
    const double stepsPerUnit = std::ldexp(1.0, bits - 1);
    for (int c = 0; c < 2; ++c) {
        const std::vector<float>& in = c == 0 ? input.left : input.right;
        const std::vector<float>& out = c == 0 ? output.left : output.right;
        for (std::size_t i = 0; i < frames; ++i) {
            // Only a non-finite input at the same frame and channel excuses the output, so a NaN
            // that lingers into later frames or crosses to the other channel is reported.
            if (!std::isfinite(in[i]))
                continue;
            const std::string where = "channel " + std::to_string(c) + " frame " + std::to_string(i);
            if (!std::isfinite(out[i]))
                return where + ": a finite input came out as " + std::to_string(out[i]);
            const double v = static_cast<double>(out[i]) * stepsPerUnit;
            // Scaling by a power of two is exact in double, so no tolerance is needed. At 16 bits
            // an output of 0.5 becomes 16384 and passes; 0.00001 becomes about 0.33 and fails.
            if (!gateMayPass && std::floor(v) != v)
                return where + ": " + std::to_string(out[i]) + " is not a whole number of " +
                       std::to_string(bits) + "-bit steps";
        }
    }
    return {};
}

bool sameSamples(const Stereo& a, const Stereo& b)
{
    // Comparing bytes makes identical NaNs equal, which == would not, and tells 0 from -0.
    return a.left.size() == b.left.size() &&
           std::memcmp(a.left.data(), b.left.data(), a.left.size() * sizeof(float)) == 0 &&
           std::memcmp(a.right.data(), b.right.data(), a.right.size() * sizeof(float)) == 0;
}
