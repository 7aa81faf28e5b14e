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

    // frames of each channel: what went into the effect, what came out of
    // it, and what the file holds (the same as outputs for float files).
    // The gate is checked on the effect's output; the error and the spectra
    // are those of the file. NaN and infinite samples stay out of the error
    // and count as 0 in the spectra.
    void add(const float* const* inputs, const float* const* outputs, const float* const* written,
             int channelCount, std::size_t frames);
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
