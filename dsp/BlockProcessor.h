// Runs the dither engine over host buffers: overwriting the outputs, or
// adding into them through scratch buffers of its own, in blocks of at most
// 2048 frames; and passes the settings it is given on to the engine.
//
// Built and destroyed on the user-interface thread (or, for a longer block,
// inside an audio call); the setters and process run on the audio thread
// and allocate nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "dsp/BlockSplitter.h"
#include "dsp/NoiseDither.h"

class BlockProcessor : public BlockSplitter {
  public:
    static constexpr std::int32_t kMaxBlock = 2048;

    BlockProcessor(std::int32_t inputCount, double sampleRate, std::int32_t outputCount,
                   std::int32_t blockSize);
    ~BlockProcessor() override;

    // Audio thread: the engine's settings. Gate and level are switches
    // (non-zero: on, low noise); the word length is in bits.
    void setGate(std::int32_t on) { engine.setNullGuard(on); }
    void setLevel(std::int32_t low) { engine.setMode(low); }
    void setWordLength(std::int32_t bits) { engine.setWordLength(bits); }
    // Audio thread. Accumulating adds the dithered input to the outputs.
    void process(const float* const* inputs, float* const* outputs, std::int32_t frames, bool accumulate);
    std::int32_t latency() const { return engine.latency(); }

    const NoiseDither& dither() const { return engine; }
    double sampleRate() const { return rate; }

  protected:
    std::int32_t processBlock(const float* const* inputs, float* const* outputs,
                              std::int32_t frames) override;

  private:
    void accumulate(const float* const* inputs, float* const* outputs, std::int32_t frames);

    std::unique_ptr<std::unique_ptr<float[]>[]> scratch;
    std::unique_ptr<float*[]> scratchViews;      // scratch as the plain pointers processInBlocks takes
    std::unique_ptr<const float*[]> chunkInputs; // the inputs of one scratch-sized piece of a call
    std::int32_t scratchLength;
    double rate;
    std::int32_t inputChannelCount;
    std::int32_t channelCount;
    NoiseDither engine;
};
