// A steady-state audio call allocates nothing. This program replaces the
// global allocation functions to count every allocation, so it lives in a
// test folder of its own. The effect is linked in, so that its allocations
// go through these functions on every platform.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "support/Stereo.h"
#include "tools/testhost/TestHost.h"

namespace {
std::atomic<long> allocations{0};
}

// These are the replacements themselves: memory from malloc goes back to
// free, which GCC cannot tell from a mismatched pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size != 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    operator delete(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    operator delete(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    operator delete(memory);
}

#pragma GCC diagnostic pop

namespace {

TEST(AudioAllocation, SteadyStateCallsAllocateNothing)
{
    TestHost host(EffectSource::Linked);
    EffectRecord* record = host.open();
    ASSERT_NE(record, nullptr);
    Stereo input(1024, 0.25f), output(1024, 0.0f);
    TestHost::processOverwriting(record, input.channels(), output.channels(), 1024); // first call

    const long before = allocations.load();
    const std::int32_t sizes[] = {1, 7, 64, 512, 1000, 1024, 333};
    for (int round = 0; round < 20; ++round) {
        // Parameter changes in between are handed over without allocating too.
        TestHost::setParameter(record, round % 3, (round % 4) / 3.0f);
        const std::int32_t frames = sizes[round % 7];
        TestHost::processOverwriting(record, input.channels(), output.channels(), frames);
        TestHost::processAccumulating(record, input.channels(), output.channels(), frames);
    }
    EXPECT_EQ(allocations.load() - before, 0);

    // The counter works: a call longer than the block size rebuilds the
    // processor and allocates.
    Stereo longInput(4096, 0.25f), longOutput(4096, 0.0f);
    TestHost::processOverwriting(record, longInput.channels(), longOutput.channels(), 4096);
    EXPECT_GT(allocations.load() - before, 0);
    EXPECT_EQ(host.close(record), 1);
}

} // namespace
