// Asking for the samples ahead of the ones being worked on, in calls far
// larger than the caches: the processor's own prefetching alone leaves such
// calls well short of the memory's pace.
#pragma once

#include <cstdint>

namespace stream_ahead {

constexpr int kAheadFrames = 512; // how far ahead the samples are asked for
constexpr int kLineFrames = 16;   // the floats of a 64-byte cache line

// Asks for the cache lines of frames [i, i + count) of p, kAheadFrames on,
// for reading or for writing. The addresses are only asked for, never read,
// so they may lie past the buffer; they are worked out as integers, since a
// pointer may not point there. Always inlined, and so must be any function
// that only calls it: GCC counts a function that only asks for memory as
// one without effect, and drops the calls to it.
template <bool forWriting> [[gnu::always_inline]] inline void ask(const float* p, int i, int count)
{
    for (int k = 0; k < count; k += kLineFrames)
        __builtin_prefetch(
            reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) +
                                          sizeof(float) * static_cast<std::uintptr_t>(i + k + kAheadFrames)),
            forWriting ? 1 : 0, 0);
}

} // namespace stream_ahead
