/*
 * Supplies the plain C++ dither kernel and the run-time choice among kernels. The scalar table
 * joins sample-by-sample runs with gate scans instantiated from shared templates over one signal
 * test, and its sample loop also serves the vector kernels as their fallback. The choice tries the
 * widest kernel first and ends at the scalar one when no vector kernel is built in.
 */
#include "dsp/DitherKernels.h"

#include <cstring>

// Uses noise rather than terms, so the result is the same whichever scaling a kernel's terms
// carry.
void ditherLanesScalar(const DitherLane* lanes, int laneCount, int first, int count, const DitherStep& step)
{
    for (int lane = 0; lane < laneCount; ++lane)
        for (int i = first; i < first + count; ++i)
            lanes[lane].out[i] = ditherSample(lanes[lane].in[i], lanes[lane].noise[i], step);
}

namespace {

// The last signal is found before anything is written: in place, the
// outputs are the inputs.
template <int laneCount>
int ditherRunScalar(const DitherLane* lanes, int count, const DitherSetting& setting, bool,
                    const SignalBits* signal)
{
    const DitherStep& step = setting.step;
    int last = count - 1;
    // Walks back from the end while no lane holds a signal: with 4 frames and signals at 0 and 2
    // it stops at 2; with no signal, or a count of 0, it ends at -1.
    if (signal != nullptr)
        while (last >= 0 && !signal->holds(lanes[0].in[last]) &&
               (laneCount == 1 || !signal->holds(lanes[1].in[last])))
            --last;
    ditherLanesScalar(lanes, laneCount, 0, count, step);
    return signal != nullptr ? last : -1;
}

struct ScalarSignalTest {
    explicit ScalarSignalTest(const SignalBits& signal) : signal(signal) {}
    unsigned frames(const float* const* inputs, int channels, int frame) const
    {
        unsigned mask = 0;
        // Bit k stands for frame + k, so a signal in the first frame alone gives 1.
        for (int k = 0; k < signal_scan::kGroup; ++k)
            mask |= (signal_scan::frameHolds(inputs, channels, frame + k, signal) ? 1u : 0u) << k;
        return mask;
    }
    bool block(const float* const* inputs, int channels, int frame) const
    {
        for (int k = 0; k < signal_scan::kBlock; k += signal_scan::kGroup)
            if (frames(inputs, channels, frame + k) != 0)
                return true;
        return false;
    }
    static void copy(const float* const* inputs, float* const* outputs, int channel, int frame, int count)
    {
        std::memcpy(outputs[channel] + frame, inputs[channel] + frame, sizeof(float) * count);
    }
    static bool zeros(const float* const* inputs, int channels, int frame, int count)
    {
        for (int k = 0; k < count; ++k)
            if (!signal_scan::frameIsZero(inputs, channels, frame + k))
                return false;
        return true;
    }
    static void stream(const float* from, float* to)
    {
        std::memcpy(to, from, sizeof(float) * signal_scan::kBlock);
    }
    // The memcpy in stream makes ordinary stores, so there is nothing to fence.
    static void settle() {}
    // Held by reference, so the SignalBits must outlive this test.
    const SignalBits& signal;
};

// The scalar kernel runs from the step alone.
void prepareScalar(DitherSetting&) {}

} // namespace

const DitherKernel kScalarKernel = {false,
                                    false,
                                    prepareScalar,
                                    ditherRunScalar<1>,
                                    ditherRunScalar<2>,
                                    signal_scan::copyUntilSignal<ScalarSignalTest>,
                                    signal_scan::zeroTailStart<ScalarSignalTest>,
                                    signal_scan::copyIfSilent<ScalarSignalTest>,
                                    signal_scan::streamSilence<ScalarSignalTest>};

const DitherKernel& fastestDitherKernel()
{
#if defined(STIPPLE_HAVE_AVX2_KERNEL)
    // The kernel is built with both instruction sets, so a processor lacking either must not reach
    // it.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        return kAvx2Kernel;
#endif
#if defined(__SSE2__)
    return kSse2Kernel;
#else
    return kScalarKernel;
#endif
}
