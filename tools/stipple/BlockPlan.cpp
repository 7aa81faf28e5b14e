/*
 * Picks each host call's frame count, stepping the generator's state only when sizes vary.
 */
#include "tools/stipple/BlockPlan.h"

#include <algorithm>

BlockPlan::BlockPlan(int smallest, int largest) : minFrames(smallest), maxFrames(largest) {}

int BlockPlan::next(std::int64_t remaining)
{
    int frames = minFrames;
    if (varies()) {
        // xorshift32: cheap and the same on every machine.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // For 100 to 103 frames, state % 4 adds 0 to 3.
        frames += static_cast<int>(state % static_cast<std::uint32_t>(maxFrames - minFrames + 1));
    }
    return static_cast<int>(std::min<std::int64_t>(frames, remaining));
}
