// The four word lengths the effect offers, with everything tied to each, in
// the order of the "Quant" steps 0 to 3. Read by the engine (bits and noise
// scale), the effect (value text), the editor (its button's click value and
// which normalised values light it), the command-line tool and the tests.
// Dependency-free, so that every layer may read it.
#pragma once

#include <cstdint>
#include <limits>

struct WordLength {
    std::int32_t bits;
    // Keeps the noise at +-4 steps of this word: 2^(16 - bits).
    float noiseScale;
    // "Quant"'s value text; it holds for plain values below the step + 0.5.
    const char* valueText;
    // "Quant"'s normalised value: the step over 3.
    float normalized;
    // What the editor's button sends. 0.33 and 0.66 are single-precision
    // constants; the parameter set snaps them to the steps 1 and 2.
    float clickValue;
    // The editor lights this button for normalised values strictly below
    // this and strictly above the previous row's bound (the first row has
    // none): 0.25, 0.5 and 0.75 themselves light nothing.
    float lightsBelow;
};

constexpr WordLength kWordLengths[] = {
    {8, 256.0f, "8 bit", 0.0f, 0.0f, 0.25f},
    {16, 1.0f, "16 bit", 1.0f / 3.0f, 0.33f, 0.5f},
    {20, 0.0625f, "20 bit", 2.0f / 3.0f, 0.66f, 0.75f},
    {24, 0.00390625f, "24 bit", 1.0f, 1.0f, std::numeric_limits<float>::infinity()},
};
constexpr std::int32_t kWordLengthCount =
    static_cast<std::int32_t>(sizeof kWordLengths / sizeof kWordLengths[0]);

// "Quant"'s step at start: 16 bits. The engine falls back to it too.
constexpr std::int32_t kDefaultWordLength = 1;

// The row of a word length in bits, or -1.
constexpr std::int32_t wordLengthIndex(std::int32_t bits)
{
    for (std::int32_t k = 0; k < kWordLengthCount; ++k) {
        if (kWordLengths[k].bits == bits)
            return k;
    }
    return -1;
}
