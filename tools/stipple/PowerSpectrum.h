// An averaged spectrum (Welch's method: Hann-windowed segments, no
// overlap, power averaged over segments and channels), computed with FFTW.
// Spectra may be made on several threads at once.
#pragma once

#include <cstddef>
#include <fftw3.h>
#include <vector>

class PowerSpectrum {
  public:
    static constexpr int segmentFrames = 4096;

    // removeMean: each segment loses its mean before the window, so that a
    // constant offset does not leak into the lowest bins.
    PowerSpectrum(int channels, bool removeMean);
    ~PowerSpectrum();
    PowerSpectrum(const PowerSpectrum&) = delete;
    PowerSpectrum& operator=(const PowerSpectrum&) = delete;

    void add(int channel, double sample);
    // Runs a last, zero-padded segment when no whole one was seen (a very
    // short file); after this the results are ready.
    void finish();

    int bins() const { return segmentFrames / 2 + 1; }
    // Level of bin k in dB relative to a full-scale sine: a sine of
    // amplitude 1 peaks at 0 dB. Silence gives -inf.
    std::vector<double> levelsDb() const;
    // The level every bin shows for white noise of this RMS amplitude: the
    // measure of the curves, so that a reference line is comparable.
    double whiteNoiseLevelDb(double rms) const;
    // Share of the power in bins above fraction * Nyquist, 0 to 1.
    double shareAbove(double fraction) const;

  private:
    void runSegment(int channel);
    double fullScalePower() const;

    int channels;
    bool removeMean;
    std::vector<double> window;
    std::vector<std::vector<double>> pending; // per channel, the segment being filled
    std::vector<double> power;                // summed |X_k|^2
    long segments = 0;
    double* fftIn;
    fftw_complex* fftOut;
    fftw_plan plan;
};
