#include "dsp/DitherKernels.h"

void ditherRunScalar(const float* in, float* out, const double* noise, int count, const DitherStep& step)
{
    for (int i = 0; i < count; ++i)
        out[i] = ditherSample(in[i], noise[i], step);
}

DitherRun fastestDitherRun()
{
#if defined(STIPPLE_HAVE_AVX2_KERNEL)
    if (__builtin_cpu_supports("avx2"))
        return ditherRunAvx2;
#endif
#if defined(__SSE2__)
    return ditherRunSse2;
#else
    return ditherRunScalar;
#endif
}
