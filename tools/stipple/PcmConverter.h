// Turns the effect's float output into PCM integers. Every dithered sample
// is a whole number of steps, so Q = y * 2^(bits-1) is exact and the file
// holds exactly what the effect produced. libsndfile's own float-to-PCM path
// would scale by 2^(bits-1) - 1 and move the steps; this one does not.
#pragma once

#include <cstddef>
#include <cstdint>

class PcmConverter {
  public:
    // wordBits: the word length of the steps (8, 16, 20 or 24).
    explicit PcmConverter(int wordBits);

    // Interleaves channelCount channels of frames samples into out, each an
    // integer with the step count Q in its top wordBits bits, as libsndfile's
    // integer interfaces expect: 16-bit samples for 16-bit files (libsndfile
    // writes them as they are), 32-bit for the others. Q beyond the word's
    // range is clipped (never wrapped) and counted; a sample between two
    // steps (the silence gate passes its input through unreduced) is rounded
    // to the nearest step and counted; NaN and infinity become 0 (silence),
    // neither clipped nor off-step.
    template <typename Sample>
    void convert(const float* const* channels, int channelCount, std::size_t frames, Sample* out);
    // The other way: what a file holding these samples reads as, one
    // channel after the other, for measuring what was written.
    template <typename Sample>
    void restore(const Sample* in, int channelCount, std::size_t frames, float* const* channels) const;

    std::uint64_t clippedSamples() const { return clipped; }
    std::uint64_t offStepSamples() const { return offStep; }

  private:
    std::int32_t slowPath(float sample, float scaled);

    float scale;   // 2^(bits-1)
    float lowest;  // -2^(bits-1)
    float highest; // 2^(bits-1) - 1
    int wordBits;
    std::uint64_t clipped = 0;
    std::uint64_t offStep = 0;
};
