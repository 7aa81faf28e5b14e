// Eight samples at a time with AVX2; the same steps as the SSE2 kernel, four
// doubles per register for the noise sum. Built with -mavx2 on 64-bit
// non-Windows targets only and chosen at run time when the CPU has it. The
// tail goes to ditherRunScalar, built elsewhere without AVX2, so no inline
// function is emitted here in an AVX2 form that another file could link to.
#include "dsp/DitherKernels.h"

#if defined(STIPPLE_HAVE_AVX2_KERNEL)
#include <immintrin.h>

void ditherRunAvx2(const float* in, float* out, const double* noise, int count, const DitherStep& step) {
    const __m256d factor = _mm256_set1_pd(step.noiseFactor);
    const __m256 stepsPerUnit = _mm256_set1_ps(step.stepsPerUnit);
    const __m256 unitsPerStep = _mm256_set1_ps(step.unitsPerStep);
    const __m256 limit = _mm256_set1_ps(kWholeStepLimit);
    const __m256 signBit = _mm256_set1_ps(-0.0f);
    const __m256 zero = _mm256_setzero_ps();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256 x = _mm256_loadu_ps(in + i);
        const __m256d low = _mm256_add_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(x)),
                                          _mm256_mul_pd(_mm256_loadu_pd(noise + i), factor));
        const __m256d high = _mm256_add_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(x, 1)),
                                           _mm256_mul_pd(_mm256_loadu_pd(noise + i + 4), factor));
        const __m256 d = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(low)),
                                              _mm256_cvtpd_ps(high), 1);
        const __m256 v = _mm256_mul_ps(d, stepsPerUnit);
        const __m256i q = _mm256_add_epi32(_mm256_cvttps_epi32(v),
                                           _mm256_castps_si256(_mm256_cmp_ps(v, zero, _CMP_LE_OQ)));
        __m256 y = _mm256_mul_ps(_mm256_cvtepi32_ps(q), unitsPerStep);
        const __m256 whole = _mm256_cmp_ps(_mm256_andnot_ps(signBit, v), limit, _CMP_GE_OQ);
        y = _mm256_blendv_ps(y, d, whole);
        y = _mm256_blendv_ps(y, x, _mm256_cmp_ps(x, x, _CMP_UNORD_Q));
        _mm256_storeu_ps(out + i, y);
    }
    ditherRunScalar(in + i, out + i, noise + i, count - i, step);
}
#endif
