// Everything the report says about a run, gathered while the audio flows:
// the silence gate, the error in steps and the three spectra.
#pragma once

#include <cstdint>

#include "tools/stipple/EffectSettings.h"
#include "tools/stipple/ErrorStatistics.h"
#include "tools/stipple/GateTracker.h"
#include "tools/stipple/PowerSpectrum.h"

class RunAnalysis {
  public:
    RunAnalysis(const EffectSettings& settings, int channels);

    // frames of each channel: what went into the effect and what came out.
    void add(const float* const* inputs, const float* const* outputs, int channelCount, std::size_t frames);
    void finish();

    const GateTracker& gate() const { return gateTracker; }
    const ErrorStatistics& error() const { return errorStatistics; }
    const PowerSpectrum& inputSpectrum() const { return inputPower; }
    const PowerSpectrum& outputSpectrum() const { return outputPower; }
    const PowerSpectrum& errorSpectrum() const { return errorPower; }
    // Frames the gate should have passed through that came out changed.
    std::uint64_t changedWhileOpen() const { return changedOpenFrames; }
    std::uint64_t ditheredFrames() const { return dithered; }

  private:
    GateTracker gateTracker;
    ErrorStatistics errorStatistics;
    PowerSpectrum inputPower;
    PowerSpectrum outputPower;
    PowerSpectrum errorPower;
    std::uint64_t changedOpenFrames = 0;
    std::uint64_t dithered = 0;
};
