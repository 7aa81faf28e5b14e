/*
 * Keeps running sums of the output error, from which the mean, RMS and noise are worked out on
 * request without storing samples.
 */
#include "tools/stipple/ErrorStatistics.h"

#include <algorithm>
#include <cmath>

// 16 bits give 2^15 = 32768 steps per unit.
ErrorStatistics::ErrorStatistics(int wordBits) : stepsPerUnit(std::ldexp(1.0, wordBits - 1)) {}

void ErrorStatistics::add(float input, float output)
{
    double error = (static_cast<double>(output) - static_cast<double>(input)) * stepsPerUnit;
    ++count;
    sum += error;
    sumOfSquares += error * error;
    largest = std::max(largest, std::fabs(error));
}

double ErrorStatistics::totalRms() const
{
    return count ? std::sqrt(sumOfSquares / static_cast<double>(count)) : 0.0;
}

double ErrorStatistics::bias() const
{
    return count ? sum / static_cast<double>(count) : 0.0;
}

double ErrorStatistics::noiseRms() const
{
    // Mean square minus squared bias; rounding can push it just below zero, hence the clamp before
    // the root.
    double b = bias();
    return std::sqrt(std::max(0.0, totalRms() * totalRms() - b * b));
}
