// The silence gate's two numbers, read by the engine, the command-line tool
// (which follows the gate to report it) and the tests.
#pragma once

#include <cstdint>

// A sample counts as signal when it is above this, compared in double. It is
// the largest float just below 2^-23 (1.1920928e-07; 2^-23 is one step of a
// 24-bit word) written as a six-digit decimal. Cut to six digits it lies a
// little lower: 2^-23 and the 40 floats just below it count as signal, the
// float nearest the threshold (1.1920900e-07) does not.
constexpr double kSignalThreshold = 1.19209e-07;

// Silent frames still dithered after the last signal before the gate opens.
constexpr std::int32_t kHoldFrames = 11000;
