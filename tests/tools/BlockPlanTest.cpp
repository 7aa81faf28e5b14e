/*
 * Checks that block sizes stay within their bounds and what remains, and that two plans with equal
 * bounds agree.
 */
#include <gtest/gtest.h>
#include <vector>

#include "tools/stipple/BlockPlan.h"

namespace {

TEST(BlockPlan, FixedSizeIsCutOnlyByWhatRemains)
{
    BlockPlan plan(512, 512);
    EXPECT_FALSE(plan.varies());
    EXPECT_EQ(plan.next(10000), 512);
    EXPECT_EQ(plan.next(512), 512);
    EXPECT_EQ(plan.next(100), 100);
}

TEST(BlockPlan, VaryingSizesCoverTheRangeAndRepeat)
{
    BlockPlan first(1, 8), second(1, 8);
    // Nine slots let sizes 1 to 8 serve as indices.
    std::vector<int> seen(9, 0);
    for (int i = 0; i < 1000; ++i) {
        int size = first.next(1 << 20);
        ASSERT_GE(size, 1);
        ASSERT_LE(size, 8);
        ++seen[size];
        EXPECT_EQ(second.next(1 << 20), size) << "call " << i;
    }
    // 1000 calls over eight sizes average 125 each, so 50 leaves ample room.
    for (int size = 1; size <= 8; ++size)
        EXPECT_GT(seen[size], 50) << size << " frames";
    EXPECT_EQ(first.next(0), 0);
}

} // namespace
