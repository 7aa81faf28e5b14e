// The built-in test signal: a quiet sine that fades out into digital
// silence, long enough for the silence gate to open before it ends. Quiet,
// because dither matters most where a signal is only a few steps tall.
#pragma once

#include "tools/stipple/AudioSource.h"

class TestSignal : public AudioSource {
  public:
    static constexpr int rate = 44100;
    static constexpr double frequency = 997.0; // no whole number of cycles per FFT segment
    static constexpr double levelDb = -70.0;   // about 10 steps peak at 16 bits
    static constexpr double steadySeconds = 2.0;
    static constexpr double fadeSeconds = 1.0;
    static constexpr double silenceSeconds = 1.0;

    int channels() const override { return 2; }
    int sampleRate() const override { return rate; }
    std::int64_t frames() const override;
    std::string name() const override;
    std::size_t read(float* interleaved, std::size_t maxFrames) override;

    // The sample at a frame, the same in both channels.
    static float sampleAt(std::int64_t frame);

  private:
    std::int64_t position = 0;
};
