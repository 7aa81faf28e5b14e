// The dither engine: adds the stored noise to every sample and cuts it to a
// whole number of steps of an 8-, 16-, 20- or 24-bit word, with an optional
// silence gate that passes silence through untouched.
//
// Thread: everything here runs on the audio thread (or before the engine is
// shared); process allocates nothing, takes no lock and makes no system call.
#pragma once

#include <cstdint>
#include <memory>

#include "dsp/DitherKernels.h"
#include "dsp/NoiseTable.h"
#include "dsp/SignalScan.h"
#include "dsp/SilenceGate.h"
#include "dsp/WordLengths.h"

class NoiseDither {
  public:
    // The maximum block length (always 2048) is accepted and not used.
    NoiseDither(std::int32_t channelCount, std::int32_t maxBlockLength);

    void setNullGuard(std::int32_t flag);
    void setMode(std::int32_t flag);       // non-zero: low, half the noise
    void setWordLength(std::int32_t bits); // 8, 16, 20 or 24; outside 8..24 means 16

    // Dithers frames samples of every channel from inputs into outputs (which
    // may be the same buffers) and answers frames. The fast path.
    // Streaming: the frames belong to a call far larger than the caches.
    std::int32_t process(const float* const* inputs, float* const* outputs, std::int32_t frames,
                         bool streaming = false);
    // The same, one frame and one sample at a time: the reference the fast
    // path is held to, bit for bit.
    std::int32_t processReference(const float* const* inputs, float* const* outputs, std::int32_t frames);

    std::int32_t latency() const { return 0; }

    // State, for tests and diagnostics.
    std::int32_t position() const { return samplePos; }
    std::int32_t sequenceEntry() const { return nextEntry; }
    std::int32_t firstChannelBlock() const { return evenOffset / kNoiseBlockLength; }
    std::int32_t secondChannelBlock() const { return oddOffset / kNoiseBlockLength; }
    std::int32_t holdFrames() const { return holdCounter; }
    std::int32_t wordLength() const { return wordBits; }
    float gain() const { return noiseGain; }
    bool gateEnabled() const { return nullGuard != 0; }

  private:
    // The run loop is built twice: for any channel count (fixedChannels 0:
    // the engine's own), and for stereo, where the compiler folds the units
    // away. A stereo call then pays for no loop over units, which cost a
    // short call as much as its gate.
    template <int fixedChannels> std::int32_t channels() const
    {
        return fixedChannels != 0 ? fixedChannels : channelCount;
    }
    // Channels that share one gate test: a pair, or a lone channel.
    template <int fixedChannels = 0> std::int32_t unitCount() const
    {
        return (channels<fixedChannels>() + 1) / 2;
    }
    template <int fixedChannels = 0> std::int32_t unitWidth(std::int32_t unit) const
    {
        return 2 * unit + 1 < channels<fixedChannels>() ? 2 : 1;
    }
    template <int fixedChannels = 0>
    bool unitSignals(const float* const* inputs, std::int32_t unit, std::int32_t frame) const;
    // Where channel c's noise for the current frame lies in the table: the
    // first channel of a pair (and a lone channel) reads the even block,
    // the second the odd one.
    std::int32_t noiseAt(std::int32_t c) const { return (c % 2 == 0 ? evenOffset : oddOffset) + samplePos; }
    // Channel c's part of a run from frame first on.
    DitherLane laneOf(const float* const* inputs, float* const* outputs, std::int32_t c,
                      std::int32_t first) const
    {
        return {inputs[c] + first, outputs[c] + first, NoiseTable + noiseAt(c),
                noiseTerms.get() + noiseAt(c)};
    }
    void updateStep();

    // A stereo call of frames (at least one) inside the current noise
    // block, every frame dithered.
    [[gnu::noinline]] std::int32_t ditherStereoCall(const float* const* inputs, float* const* outputs,
                                                    std::int32_t frames);
    // The same, gated, when the hold covers every frame and the last one
    // holds no signal.
    [[gnu::noinline]] std::int32_t heldStereoCall(const float* const* inputs, float* const* outputs,
                                                  std::int32_t frames);
    // Any call, in runs that stay inside one noise block each.
    template <int fixedChannels>
    [[gnu::noinline]] std::int32_t processRuns(const float* const* inputs, float* const* outputs,
                                               std::int32_t frames);

    // One frame, gate included, for every pair (or lone channel).
    void frameStep(const float* const* inputs, float* const* outputs, std::int32_t frame);
    // The unit of the last signal in one frame, or -1.
    template <int fixedChannels>
    std::int32_t lastFrameStep(const float* const* inputs, std::int32_t frame) const;
    // Frames [first, first + count) of every channel, all dithered, with the
    // noise from samplePos on; they must lie inside the current noise block.
    // With findSignal, answers the gate step (frame x units + unit, from
    // first) of the last signal among them, or -1; otherwise -1.
    template <int fixedChannels>
    std::int32_t ditherFrames(const float* const* inputs, float* const* outputs, std::int32_t first,
                              std::int32_t count, bool findSignal);
    // The gated fast path over frames [first, first + count) inside one
    // noise block; advances the position past them.
    template <int fixedChannels>
    void gatedFrames(const float* const* inputs, float* const* outputs, std::int32_t first,
                     std::int32_t count);
    // Held frames [frame, frame + length): dithered whatever they hold (or
    // taken from the table of dithered zeros), the counter set from the last
    // signal among them; advances the position past them. lastIsQuiet: the
    // last frame is known to hold no signal.
    template <int fixedChannels>
    void heldRun(const float* const* inputs, float* const* outputs, std::int32_t frame, std::int32_t length,
                 bool lastIsQuiet = false);
    // Streaming, the digital silence that held frames [frame, frame +
    // length) start with, from the table of dithered zeros.
    template <int fixedChannels>
    [[gnu::noinline]] std::int32_t streamHeldSilence(const float* const* inputs, float* const* outputs,
                                                     std::int32_t frame, std::int32_t length);
    // The frames, at most available, that the hold dithers whatever they hold.
    template <int fixedChannels> std::int32_t heldFrames(std::int32_t available) const;
    // Whether held frames [frame, frame + length) may end in enough digital
    // silence for the table of dithered zeros; takeZeroTail copies that
    // silence from the table and answers the frames before it.
    template <int fixedChannels>
    bool mayEndInZeros(const float* const* inputs, std::int32_t frame, std::int32_t length) const;
    template <int fixedChannels>
    [[gnu::noinline]] std::int32_t takeZeroTail(const float* const* inputs, float* const* outputs,
                                                std::int32_t frame, std::int32_t length);
    // Writes +0.0 dithered to count frames of every channel from frame +
    // ahead on, where frame is the one the position stands at.
    template <int fixedChannels>
    void copyDitheredZeros(float* const* outputs, std::int32_t frame, std::int32_t ahead, std::int32_t count);
    const float* ditheredZerosAt(std::int32_t c);
    [[gnu::noinline]] void buildDitheredZeros();
    void advance();
    void skip(std::int32_t count);

    std::int32_t blockOffsets[kBlockSequenceLength];
    std::int32_t samplePos = 0;
    std::int32_t nextEntry = 1;
    std::int32_t oddOffset = 0;
    std::int32_t evenOffset = 0;
    std::int32_t nullGuard = 0;
    std::int32_t channelCount = 0;
    std::int32_t holdCounter = kHoldFrames;
    float noiseGain = 1.0f;
    float noiseScale = kWordLengths[kDefaultWordLength].noiseScale;
    std::int32_t wordBits = kWordLengths[kDefaultWordLength].bits;
    const DitherKernel* kernel;
    DitherSetting setting; // from noiseGain, noiseScale and wordBits
    // NoiseTable x noiseFactor x stepsPerUnit, as the kernel adds it; built
    // again only when that product changes.
    std::unique_ptr<double[]> noiseTerms;
    double termFactor = 0.0;
    SignalBits signalBits;
    bool streaming = false; // of the call in progress
    // +0.0 dithered at every place in the table, built when first needed
    // after the setting changes (zerosStale).
    std::unique_ptr<float[]> ditheredZeros;
    bool zerosStale = true;
};
