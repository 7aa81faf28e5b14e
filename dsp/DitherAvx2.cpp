// Eight samples at a time with AVX2; the noise sum in double, four samples
// per register. Built with -mavx2 on 64-bit non-Windows targets only and
// chosen at run time when the CPU has it. The tail goes to ditherRunScalar,
// built elsewhere without AVX2, so no inline function is emitted here in an
// AVX2 form that another file could link to.
//
// Truncating in float (vroundps) instead of through integers is exact: every
// float from 2^23 up is whole, and trunc(v) - 1 rounds exactly as the integer
// Q converted back to float does. Beyond 2^31 steps (where a huge d at 8
// bits could overflow v), and for NaN and the infinities, d is the result.
#include "dsp/DitherKernels.h"

#if defined(STIPPLE_HAVE_AVX2_KERNEL)
#include <immintrin.h>

namespace {

// Unit noise factor (16 bits, normal level) skips the multiply.
template <bool unitFactor>
void ditherRunAvx2With(const float* in, float* out, const double* noise, int count, const DitherStep& step) {
    const __m256d factor = _mm256_set1_pd(step.noiseFactor);
    const __m256 stepsPerUnit = _mm256_set1_ps(step.stepsPerUnit);
    const __m256 unitsPerStep = _mm256_set1_ps(step.unitsPerStep);
    const __m256 minusOne = _mm256_set1_ps(-1.0f);
    const __m256 zero = _mm256_setzero_ps();
    const __m256 limit = _mm256_set1_ps(kWholeStepLimit);
    const __m256 signBit = _mm256_set1_ps(-0.0f);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256 x = _mm256_loadu_ps(in + i);
        __m256d nLow = _mm256_loadu_pd(noise + i);
        __m256d nHigh = _mm256_loadu_pd(noise + i + 4);
        if (!unitFactor) {
            nLow = _mm256_mul_pd(nLow, factor);
            nHigh = _mm256_mul_pd(nHigh, factor);
        }
        const __m256d low = _mm256_add_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(x)), nLow);
        const __m256d high = _mm256_add_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(x, 1)), nHigh);
        const __m256 d = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(low)),
                                              _mm256_cvtpd_ps(high), 1);
        const __m256 v = _mm256_mul_ps(d, stepsPerUnit);
        const __m256 whole = _mm256_round_ps(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        const __m256 q = _mm256_add_ps(whole, _mm256_and_ps(_mm256_cmp_ps(v, zero, _CMP_LE_OQ), minusOne));
        const __m256 y = _mm256_mul_ps(q, unitsPerStep);
        const __m256 asIs = _mm256_cmp_ps(_mm256_andnot_ps(signBit, v), limit, _CMP_NLT_UQ);
        _mm256_storeu_ps(out + i, _mm256_blendv_ps(y, d, asIs));
    }
    ditherRunScalar(in + i, out + i, noise + i, count - i, step);
}

} // namespace

void ditherRunAvx2(const float* in, float* out, const double* noise, int count, const DitherStep& step) {
    if (step.noiseFactor == 1.0)
        ditherRunAvx2With<true>(in, out, noise, count, step);
    else
        ditherRunAvx2With<false>(in, out, noise, count, step);
}
#endif
