// Counts what a real-time audio call must never do: allocate or free memory,
// take or release a lock, or make a system call. Natively, without a
// sanitizer (which owns the allocator itself), the program interposes the
// C library's functions for that and counts the calls made on the counting
// thread while counting is on; elsewhere nothing is counted.
#pragma once

#include <string>

struct RealTimeCounts {
    long calls = 0;    // every counted call
    std::string first; // the name of the first one, for the report
};

// Whether calls are counted in this build at all.
bool realTimeCountingAvailable();
// Between these two, the calling thread's calls are counted.
void startRealTimeCounting();
RealTimeCounts stopRealTimeCounting();
