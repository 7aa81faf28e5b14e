// Vector kernels that dither a run of one channel's samples against a run of
// noise values. Each is bit-identical to ditherSample applied sample by
// sample; the engine picks the widest one the processor has, once.
#pragma once

#include "dsp/DitherStep.h"

using DitherRun = void (*)(const float* in, float* out, const double* noise, int count,
                           const DitherStep& step);

void ditherRunScalar(const float* in, float* out, const double* noise, int count, const DitherStep& step);
#if defined(__SSE2__)
void ditherRunSse2(const float* in, float* out, const double* noise, int count, const DitherStep& step);
#endif
#if defined(STIPPLE_HAVE_AVX2_KERNEL)
void ditherRunAvx2(const float* in, float* out, const double* noise, int count, const DitherStep& step);
#endif

// The fastest kernel this processor runs.
DitherRun fastestDitherRun();
