// Cuts a host buffer of any length into blocks of at most maxBlock frames by
// re-pointing channel views into the caller's buffers; nothing is copied.
#pragma once

#include <cstdint>
#include <memory>

class BlockSplitter {
  public:
    // Negative counts are taken as 0, a maximum block below 1 as 1.
    BlockSplitter(std::int32_t inputCount, std::int32_t maxBlock, std::int32_t outputCount);
    virtual ~BlockSplitter();
    BlockSplitter(const BlockSplitter&) = delete;
    BlockSplitter& operator=(const BlockSplitter&) = delete;

    // Audio thread: runs processBlock on each block in turn; allocates nothing.
    void processInBlocks(const float* const* inputs, float* const* outputs, std::int32_t frames);

  protected:
    // Audio thread: one block of at most maxBlock frames; answers the frames done.
    virtual std::int32_t processBlock(const float* const* inputs, float* const* outputs,
                                      std::int32_t frames) = 0;

    std::int32_t inputCount;
    std::int32_t outputCount;
    std::int32_t maxBlock;

  private:
    // There is an input view for every output too: an output channel without
    // an input of its own reads the last input, or silence when there is none,
    // rather than a view that does not exist.
    std::int32_t inputViewCount() const { return inputCount > outputCount ? inputCount : outputCount; }

    std::unique_ptr<const float*[]> inputViews;
    std::unique_ptr<float*[]> outputViews;
    std::unique_ptr<float[]> silence; // maxBlock zeros, only without inputs
};
