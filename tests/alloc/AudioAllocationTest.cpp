// A steady-state audio call allocates nothing. This program counts every
// allocation through replaced global allocation functions, so it lives in a
// test folder of its own. The effect is linked in, so that its allocations
// go through these functions on every platform.
#include <gtest/gtest.h>

#include <vector>

#include "support/AllocationCount.h"
#include "tools/testhost/Stereo.h"
#include "tools/testhost/TestHost.h"

namespace {

TEST(AudioAllocation, SteadyStateCallsAllocateNothing)
{
    TestHost host(EffectSource::Linked);
    EffectRecord* record = host.open();
    ASSERT_NE(record, nullptr);
    Stereo input(1024, 0.25f), output(1024, 0.0f);
    TestHost::processOverwriting(record, input.channels(), output.channels(), 1024); // first call

    const long before = allocationCount();
    const std::int32_t sizes[] = {1, 7, 64, 512, 1000, 1024, 333};
    for (int round = 0; round < 20; ++round) {
        // Parameter changes in between are handed over without allocating too.
        TestHost::setParameter(record, round % 3, (round % 4) / 3.0f);
        const std::int32_t frames = sizes[round % 7];
        TestHost::processOverwriting(record, input.channels(), output.channels(), frames);
        TestHost::processAccumulating(record, input.channels(), output.channels(), frames);
    }
    EXPECT_EQ(allocationCount() - before, 0);

    // The counter works: a call longer than the block size rebuilds the
    // processor and allocates.
    Stereo longInput(4096, 0.25f), longOutput(4096, 0.0f);
    TestHost::processOverwriting(record, longInput.channels(), longOutput.channels(), 4096);
    EXPECT_GT(allocationCount() - before, 0);
    EXPECT_EQ(host.close(record), 1);
}

} // namespace
