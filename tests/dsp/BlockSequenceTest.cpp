// Measures the committed block sequence.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "dsp/NoiseTable.h"

namespace {

// Pins the block sequence at its first 32 entries and its last, then scans it whole for range,
// even use of the blocks and immediate repeats.
TEST(BlockSequence, OpensWithTheGivenEntries)
{
    const std::array<int, 32> opening = {2, 6, 0, 3, 7, 4, 5, 1, 3, 2, 4, 7, 6, 5, 1, 0,
                                         4, 7, 6, 3, 1, 2, 5, 0, 3, 6, 7, 5, 2, 4, 0, 1};
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(BlockSequence[i], opening[i]) << i;
    EXPECT_EQ(BlockSequence[kBlockSequenceLength - 1], 4);
}

TEST(BlockSequence, PlaysEveryBlockEvenlyAndNeverRepeatsOne)
{
    std::array<int, kNoiseBlockCount> occurrences{};
    int permutations = 0;
    for (int g = 0; g < kBlockSequenceLength / 8; ++g) {
        std::array<int, kNoiseBlockCount> inGroup{};
        for (int i = 0; i < 8; ++i) {
            const int entry = BlockSequence[8 * g + i];
            // Both range checks must precede the counting: ASSERT leaves the test, so a bad entry
            // never indexes outside the two arrays.
            ASSERT_GE(entry, 0);
            ASSERT_LT(entry, kNoiseBlockCount);
            ++inGroup[entry];
            ++occurrences[entry];
        }
        // Adds 1 only when each block occurs once in the group: 2 6 0 3 7 4 5 1 counts, while 2 6
        // 0 3 7 4 5 5 leaves a 0 and a 2.
        permutations += inGroup == std::array<int, kNoiseBlockCount>{1, 1, 1, 1, 1, 1, 1, 1};
    }
    EXPECT_EQ(permutations, 254);
    for (int b = 0; b < kNoiseBlockCount; ++b) {
        EXPECT_GE(occurrences[b], 255) << b;
        EXPECT_LE(occurrences[b], 257) << b;
    }
    // Around the wrap too: the last entry leads into the first.
    for (int i = 0; i < kBlockSequenceLength; ++i)
        EXPECT_NE(BlockSequence[i], BlockSequence[(i + 1) % kBlockSequenceLength]) << i;
}

} // namespace
