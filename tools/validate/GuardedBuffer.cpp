/*
 * Keeps two copies of one guarded block: the bytes the effect works on and the bytes expected
 * there. Filling changes both, and the check compares them outside the allowance.
 */
#include "tools/validate/GuardedBuffer.h"

#include <algorithm>
#include <cstring>

// The allowance is cut to the capacity, so it never reaches into the rear guard.
GuardedBuffer::GuardedBuffer(std::size_t capacity, std::size_t allowed)
    : bytes(capacity + 2 * kGuardBytes, kCanary), expected(bytes), size(capacity),
      allowed(std::min(allowed, capacity))
{
}

void GuardedBuffer::fill(const void* content, std::size_t length)
{
    length = std::min(length, size);
    std::memcpy(data(), content, length);
    std::memcpy(expected.data() + kGuardBytes, content, length);
}

std::string GuardedBuffer::check() const
{
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // With capacity 8 and allowance 4, indexes 64 to 67 are writable; a change at index 68 is
        // reported as byte 4, one at 63 as byte -1.
        const bool writable = at >= kGuardBytes && at < kGuardBytes + allowed;
        if (!writable && bytes[at] != expected[at]) {
            const long offset = static_cast<long>(at) - static_cast<long>(kGuardBytes);
            return "byte " + std::to_string(offset) + " written (the effect may write " +
                   std::to_string(allowed) + " of " + std::to_string(size) + ")";
        }
    }
    return {};
}

bool GuardedBuffer::terminatedWithinAllowance() const
{
    const std::uint8_t* start = bytes.data() + kGuardBytes;
    return std::find(start, start + allowed, 0) != start + allowed;
}
