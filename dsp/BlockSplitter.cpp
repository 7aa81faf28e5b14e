/*
 * Each pass points the views at the next block, runs processBlock on it and moves on by the
 * block's length, whatever processBlock answers.
 */
#include "dsp/BlockSplitter.h"

#include <algorithm>

BlockSplitter::BlockSplitter(std::int32_t inputs, std::int32_t largestBlock, std::int32_t outputs)
    : inputCount(std::max<std::int32_t>(inputs, 0)), outputCount(std::max<std::int32_t>(outputs, 0)),
      maxBlock(std::max<std::int32_t>(largestBlock, 1)), inputViews(new const float*[inputViewCount()]()),
      outputViews(new float*[outputCount]())
{
    if (inputCount == 0 && outputCount > 0)
        silence.reset(new float[maxBlock]());
}

BlockSplitter::~BlockSplitter() = default;

void BlockSplitter::processInBlocks(const float* const* inputs, float* const* outputs, std::int32_t frames)
{
    for (std::int32_t offset = 0; offset < frames;) {
        for (std::int32_t i = 0; i < inputCount; ++i)
            inputViews[i] = inputs[i] + offset;
        // With 1 input and 2 outputs, view 1 reads input 0 again. Silence takes no offset, since a
        // block never exceeds its maxBlock zeros.
        for (std::int32_t i = inputCount; i < inputViewCount(); ++i)
            inputViews[i] = inputCount > 0 ? inputs[inputCount - 1] + offset : silence.get();
        for (std::int32_t i = 0; i < outputCount; ++i)
            outputViews[i] = outputs[i] + offset;
        // With maxBlock 2048, 5000 frames give blocks of 2048, 2048 and 904.
        const std::int32_t m = std::min(maxBlock, frames - offset);
        processBlock(inputViews.get(), outputViews.get(), m);
        offset += m;
    }
}
