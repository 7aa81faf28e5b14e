// The sizes of the host's audio calls: fixed, or varying call by call within
// a range as real hosts do (a fixed pseudo-random sequence, so that a run
// can be repeated exactly).
#pragma once

#include <cstdint>

class BlockPlan {
  public:
    // Every call brings smallest to largest frames; equal bounds give a
    // fixed size. Both at least 1.
    BlockPlan(int smallest, int largest);

    int largest() const { return maxFrames; }
    bool varies() const { return minFrames != maxFrames; }
    // The size of the next call, at most remaining.
    int next(std::int64_t remaining);

  private:
    int minFrames;
    int maxFrames;
    std::uint32_t state = 0x9E3779B9u;
};
