// Where calls cannot be interposed (Windows, sanitizer builds) nothing is
// counted, and the real-time rung says so rather than passing.
#include "tools/validate/RealTimeCounter.h"

bool realTimeCountingAvailable()
{
    return false;
}

void startRealTimeCounting() {}

RealTimeCounts stopRealTimeCounting()
{
    return {};
}
