/*
 * Overwriting calls go straight to the base class's splitting loop, which hands blocks back to
 * processBlock and so to the engine. Accumulating calls run the same loop into scratch buffers
 * first, then add the result to the outputs. The scratch is allocated in the constructor, so
 * neither path allocates during a call.
 */
#include "dsp/BlockProcessor.h"

#include <algorithm>

// For the views and the scratch, an output count of 0 means as many as the inputs: 2 in and 0 out
// gives two scratch channels. The scratch length is at least 1, since accumulate would never
// advance with 0.
BlockProcessor::BlockProcessor(std::int32_t inputs, double sampleRate, std::int32_t outputs,
                               std::int32_t blockSize)
    : BlockSplitter(inputs, kMaxBlock, outputs != 0 ? outputs : inputs),
      scratchLength(std::max<std::int32_t>(blockSize, 1)), rate(sampleRate), inputChannelCount(inputs),
      channelCount(std::max<std::int32_t>(outputs != 0 ? outputs : inputs, 0)), engine(outputs, kMaxBlock)
{
    scratch.reset(new std::unique_ptr<float[]>[channelCount]);
    scratchViews.reset(new float*[channelCount]);
    chunkInputs.reset(new const float*[std::max<std::int32_t>(inputCount, 0)]);
    for (std::int32_t ch = 0; ch < channelCount; ++ch) {
        // Cleared, so that a channel the engine never writes adds nothing.
        scratch[ch].reset(new float[scratchLength]());
        scratchViews[ch] = scratch[ch].get();
    }
}

BlockProcessor::~BlockProcessor() = default;

void BlockProcessor::process(const float* const* inputs, float* const* outputs, std::int32_t frames, bool add)
{
    if (add)
        accumulate(inputs, outputs, frames);
    else
        processInBlocks(inputs, outputs, frames);
}

// A call longer than the scratch buffers goes through them in pieces, so a
// host that skips the rebuild for a longer block loses nothing.
void BlockProcessor::accumulate(const float* const* inputs, float* const* outputs, std::int32_t frames)
{
    for (std::int32_t done = 0; done < frames;) {
        // With a scratch of 512 frames, a call of 1200 goes through as 512, 512 and 176.
        const std::int32_t m = std::min(scratchLength, frames - done);
        for (std::int32_t i = 0; i < inputCount; ++i)
            chunkInputs[i] = inputs[i] + done;
        // Every channel of the piece is dithered before an output changes, so outputs may be the
        // inputs.
        processInBlocks(chunkInputs.get(), scratchViews.get(), m);
        for (std::int32_t ch = 0; ch < channelCount; ++ch) {
            float* out = outputs[ch] + done;
            const float* from = scratch[ch].get();
            for (std::int32_t j = 0; j < m; ++j)
                out[j] = from[j] + out[j];
        }
        done += m;
    }
}

std::int32_t BlockProcessor::processBlock(const float* const* inputs, float* const* outputs,
                                          std::int32_t frames)
{
    return engine.process(inputs, outputs, frames);
}
