/*
 * Translates between the values on LV2 control ports and the effect's normalised parameter values,
 * driven by one table of ports. Both directions go through a step number: a port value is matched
 * to a step and divided by the highest step, and a normalised value is scaled back to a step that
 * indexes the port's values.
 */
#include "lv2/ControlPorts.h"

#include <array>
#include <cmath>

namespace {

// The bits of each word length, in the order of "Quant"'s steps.
constexpr std::array<int, kWordLengthCount> wordLengthBits = [] {
    std::array<int, kWordLengthCount> bits{};
    for (std::int32_t k = 0; k < kWordLengthCount; ++k)
        bits[k] = kWordLengths[k].bits;
    return bits;
}();
constexpr int switchValues[] = {0, 1};
constexpr const char* levelLabels[] = {"normal", "low"};

} // namespace

const ControlPort controlPorts[controlPortCount] = {
    {"bits", ParamQuant, "Word length of the output, in bits", false, wordLengthBits.data(), kWordLengthCount,
     nullptr},
    {"level", ParamMode, "Dither level: normal (4 steps either way) or low (2 steps)", false, switchValues, 2,
     levelLabels},
    {"nullguard", ParamNullGuard, "Silence gate: digital silence stays digital silence, untouched by dither",
     true, switchValues, 2, nullptr},
};

float normalisedFor(const ControlPort& port, float portValue)
{
    // Returned early because fmax would discard the NaN and select the lowest value.
    if (std::isnan(portValue))
        return portValue;
    int step = 0;
    if (port.toggle) {
        step = portValue > 0.0f ? 1 : 0;
    } else {
        // Within the range first: far outside it, the float distances to
        // the two ends would be equal.
        portValue = std::fmin(std::fmax(portValue, static_cast<float>(port.values[0])),
                              static_cast<float>(port.values[port.steps - 1]));
        // The strict comparison leaves a tie with the earlier step: 0.5 on "level" stays at step
        // 0.
        for (int k = 1; k < port.steps; ++k)
            if (std::fabs(portValue - static_cast<float>(port.values[k])) <
                std::fabs(portValue - static_cast<float>(port.values[step])))
                step = k;
    }
    return static_cast<float>(step) / static_cast<float>(port.steps - 1);
}

int portValueFor(const ControlPort& port, float normalised)
{
    float scaled = std::floor(normalised * static_cast<float>(port.steps - 1) + 0.5f);
    // NaN and negative input fail the test and give step 0. The cap comes before the conversion to
    // int: with two steps, 3.0 is scaled to 3 and capped at 1.
    int step = scaled >= 1.0f ? static_cast<int>(std::fmin(scaled, static_cast<float>(port.steps - 1))) : 0;
    return port.values[step];
}
