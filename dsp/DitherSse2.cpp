// Four samples at a time with SSE2: the noise is added in double (two
// samples per register), rounded to float, scaled to steps and truncated;
// non-positive values then take one step off, exactly as ditherSample does.
// The integer truncation is exact for |v| < 2^31 and flags anything else,
// which keeps d.
#include "dsp/DitherKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstdint>

namespace {

// Two floats into the low half of a register, without touching the bytes after them.
inline __m128 twoSamples(const float* p) {
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}

// Unit noise factor (16 bits, normal level) skips the multiply.
template <bool unitFactor>
void ditherRunSse2With(const float* in, float* out, const double* noise, int count, const DitherStep& step) {
    const __m128d factor = _mm_set1_pd(step.noiseFactor);
    const __m128 stepsPerUnit = _mm_set1_ps(step.stepsPerUnit);
    const __m128 unitsPerStep = _mm_set1_ps(step.unitsPerStep);
    // What the truncation answers for |v| >= 2^31 and for NaN, and for no other v.
    const __m128i indefinite = _mm_set1_epi32(INT32_MIN);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128d nLow = _mm_loadu_pd(noise + i);
        __m128d nHigh = _mm_loadu_pd(noise + i + 2);
        if (!unitFactor) {
            nLow = _mm_mul_pd(nLow, factor);
            nHigh = _mm_mul_pd(nHigh, factor);
        }
        // Two samples at a time straight from memory into the conversion.
        const __m128d low = _mm_add_pd(_mm_cvtps_pd(twoSamples(in + i)), nLow);
        const __m128d high = _mm_add_pd(_mm_cvtps_pd(twoSamples(in + i + 2)), nHigh);
        const __m128 d = _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
        const __m128 v = _mm_mul_ps(d, stepsPerUnit);
        const __m128i truncated = _mm_cvttps_epi32(v);
        // v <= 0 gives an all-ones lane, that is -1 added to the truncation.
        const __m128i q = _mm_add_epi32(truncated, _mm_castps_si128(_mm_cmple_ps(v, _mm_setzero_ps())));
        const __m128 y = _mm_mul_ps(_mm_cvtepi32_ps(q), unitsPerStep);
        // Not |v| < 2^31 (NaN and the infinities too): d as it is.
        const __m128 asIs = _mm_castsi128_ps(_mm_cmpeq_epi32(truncated, indefinite));
        _mm_storeu_ps(out + i, _mm_or_ps(_mm_and_ps(asIs, d), _mm_andnot_ps(asIs, y)));
    }
    ditherRunScalar(in + i, out + i, noise + i, count - i, step);
}

} // namespace

void ditherRunSse2(const float* in, float* out, const double* noise, int count, const DitherStep& step) {
    if (step.noiseFactor == 1.0)
        ditherRunSse2With<true>(in, out, noise, count, step);
    else
        ditherRunSse2With<false>(in, out, noise, count, step);
}
#endif
