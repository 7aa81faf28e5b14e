// Port values to the effect's normalised values: the nearest step, a toggle
// on above 0, and a value that is not a number left alone.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "lv2/ControlPorts.h"

namespace {

// Checks the two conversions of the control port table against each other and against fixed
// values. normalisedFor takes a host's port value to a step k and gives k / (steps - 1);
// portValueFor goes the other way. The three names below are bound by position, so reordering
// controlPorts would make the cases test the wrong port.
const ControlPort& bits = controlPorts[0];
const ControlPort& level = controlPorts[1];
const ControlPort& nullguard = controlPorts[2];

struct PortCase {
    const ControlPort& port;
    float portValue;
    float normalised;
};

TEST(ControlPorts, PortValuesSelectTheNearestStep)
{
    // The bits port has the values 8, 16, 20 and 24, so its steps are 0, 1/3, 2/3 and 1. A tie
    // goes to the lower step: 12 lies midway between 8 and 16 and gives 0, while 12.5 gives 1/3.
    // Values beyond the ends take the end step.
    const PortCase cases[] = {
        {bits, 8.0f, 0.0f},         {bits, 16.0f, 1.0f / 3.0f}, {bits, 20.0f, 2.0f / 3.0f},
        {bits, 24.0f, 1.0f},        {bits, 12.0f, 0.0f},        {bits, 12.5f, 1.0f / 3.0f},
        {bits, 18.0f, 1.0f / 3.0f}, {bits, 19.0f, 2.0f / 3.0f}, {bits, -100.0f, 0.0f},
        {bits, 1e30f, 1.0f},        {level, 0.0f, 0.0f},        {level, 0.49f, 0.0f},
        {level, 0.51f, 1.0f},       {level, 7.0f, 1.0f},        {nullguard, 0.0f, 0.0f},
        {nullguard, 1e-6f, 1.0f},   {nullguard, -1.0f, 0.0f},   {nullguard, 1.0f, 1.0f},
    };
    for (const PortCase& c : cases)
        EXPECT_EQ(normalisedFor(c.port, c.portValue), c.normalised) << c.port.symbol << " " << c.portValue;
    // NaN is unequal to itself, so it needs isnan and cannot be a row of the table.
    for (const ControlPort& port : controlPorts)
        EXPECT_TRUE(std::isnan(normalisedFor(port, std::numeric_limits<float>::quiet_NaN()))) << port.symbol;
}

TEST(ControlPorts, NormalisedValuesGoBackToTheirPortValues)
{
    for (const ControlPort& port : controlPorts)
        for (int k = 0; k < port.steps; ++k) {
            float normalised = static_cast<float>(k) / static_cast<float>(port.steps - 1);
            EXPECT_EQ(portValueFor(port, normalised), port.values[k]) << port.symbol << " step " << k;
            EXPECT_EQ(normalisedFor(port, static_cast<float>(port.values[k])), normalised) << port.symbol;
        }
    // 0.4 * 3 = 1.2, nearest to step 1, whose value is 16.
    EXPECT_EQ(portValueFor(bits, 0.4f), 16); // the effect's own snapping
    EXPECT_EQ(portValueFor(bits, -3.0f), 8);
    EXPECT_EQ(portValueFor(bits, 9.0f), 24);
}

} // namespace
