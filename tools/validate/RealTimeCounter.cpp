/*
 * Passes the interposer's C counts to C++ callers, turning a null first name into an empty string.
 */
#include "tools/validate/RealTimeCounter.h"

#include "tools/validate/RealTimeInterposer.h"

bool realTimeCountingAvailable()
{
    return true;
}

void startRealTimeCounting()
{
    stipple_start_counting();
}

RealTimeCounts stopRealTimeCounting()
{
    const char* first = nullptr;
    const long calls = stipple_stop_counting(&first);
    return {calls, first != nullptr ? first : ""};
}
