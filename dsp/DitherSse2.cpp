// Four samples at a time with SSE2: the noise is added in double (two
// samples per register), rounded to float, scaled to steps and truncated;
// non-positive values then take one step off, exactly as ditherSample does.
#include "dsp/DitherKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

void ditherRunSse2(const float* in, float* out, const double* noise, int count, const DitherStep& step) {
    const __m128d factor = _mm_set1_pd(step.noiseFactor);
    const __m128 stepsPerUnit = _mm_set1_ps(step.stepsPerUnit);
    const __m128 unitsPerStep = _mm_set1_ps(step.unitsPerStep);
    const __m128 limit = _mm_set1_ps(kWholeStepLimit);
    const __m128 signBit = _mm_set1_ps(-0.0f);
    const __m128 zero = _mm_setzero_ps();
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128 x = _mm_loadu_ps(in + i);
        const __m128d low = _mm_add_pd(_mm_cvtps_pd(x), _mm_mul_pd(_mm_loadu_pd(noise + i), factor));
        const __m128d high = _mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(x, x)),
                                        _mm_mul_pd(_mm_loadu_pd(noise + i + 2), factor));
        const __m128 d = _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
        const __m128 v = _mm_mul_ps(d, stepsPerUnit);
        // v <= 0 gives an all-ones lane, that is -1 added to the truncation.
        const __m128i q = _mm_add_epi32(_mm_cvttps_epi32(v), _mm_castps_si128(_mm_cmple_ps(v, zero)));
        __m128 y = _mm_mul_ps(_mm_cvtepi32_ps(q), unitsPerStep);
        // |v| >= 2^31 (an infinity too) keeps d; NaN keeps the sample.
        const __m128 whole = _mm_cmpge_ps(_mm_andnot_ps(signBit, v), limit);
        y = _mm_or_ps(_mm_and_ps(whole, d), _mm_andnot_ps(whole, y));
        const __m128 notNumber = _mm_cmpunord_ps(x, x);
        y = _mm_or_ps(_mm_and_ps(notNumber, x), _mm_andnot_ps(notNumber, y));
        _mm_storeu_ps(out + i, y);
    }
    ditherRunScalar(in + i, out + i, noise + i, count - i, step);
}
#endif
