// Eight samples at a time with SSE2, four per float register: the noise is
// added in double (two samples per register), rounded to float, scaled to
// steps and truncated; non-positive values then take one step off, exactly
// as ditherSample does. The integer truncation is exact for |v| < 2^31 and
// flags anything else, which keeps d.
#include "dsp/DitherKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstdint>

#include "dsp/DitherPipeline.h"

namespace {

// Unit noise factor (16 bits, normal level) skips the multiply.
template <bool unitFactor> struct Sse2Kernel {
    explicit Sse2Kernel(const DitherStep& step)
        : factor(_mm_set1_pd(step.noiseFactor)), stepsPerUnit(_mm_set1_ps(step.stepsPerUnit)),
          unitsPerStep(_mm_set1_ps(step.unitsPerStep))
    {
    }

    // Two registers of four: timed faster than one, although the 32-bit
    // build, with only eight registers, then keeps the constants in memory.
    static constexpr int width = 8;
    struct Sum {
        __m128 first, second;
    };

    Sum sum(const float* in, const double* noise) const { return {four(in, noise), four(in + 4, noise + 4)}; }

    void cut(const Sum& d, float* out) const
    {
        steps(d.first, out);
        steps(d.second, out + 4);
    }

  private:
    // d for four samples: formed in double, rounded once to float.
    __m128 four(const float* in, const double* noise) const
    {
        __m128d nLow = _mm_loadu_pd(noise);
        __m128d nHigh = _mm_loadu_pd(noise + 2);
        if (!unitFactor) {
            nLow = _mm_mul_pd(nLow, factor);
            nHigh = _mm_mul_pd(nHigh, factor);
        }
        const __m128d low = _mm_add_pd(_mm_cvtps_pd(twoSamples(in)), nLow);
        const __m128d high = _mm_add_pd(_mm_cvtps_pd(twoSamples(in + 2)), nHigh);
        return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
    }

    void steps(__m128 d, float* out) const
    {
        const __m128 v = _mm_mul_ps(d, stepsPerUnit);
        const __m128i truncated = _mm_cvttps_epi32(v);
        // v <= 0 gives an all-ones lane, that is -1 added to the truncation.
        const __m128i q = _mm_add_epi32(truncated, _mm_castps_si128(_mm_cmple_ps(v, _mm_setzero_ps())));
        const __m128 y = _mm_mul_ps(_mm_cvtepi32_ps(q), unitsPerStep);
        // What the truncation answers for |v| >= 2^31 and for NaN, and for
        // no other v: such lanes keep d.
        const __m128 asIs = _mm_castsi128_ps(_mm_cmpeq_epi32(truncated, _mm_set1_epi32(INT32_MIN)));
        _mm_storeu_ps(out, _mm_or_ps(_mm_and_ps(asIs, d), _mm_andnot_ps(asIs, y)));
    }

    // Two floats into the low half of a register, straight from memory into
    // the conversion, without touching the bytes after them.
    static __m128 twoSamples(const float* p)
    {
        return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    }

    __m128d factor;
    __m128 stepsPerUnit;
    __m128 unitsPerStep;
};

template <bool unitFactor>
void ditherRunSse2With(const float* in, float* out, const double* noise, int count, const DitherStep& step)
{
    const int done = runPipelined(Sse2Kernel<unitFactor>(step), in, out, noise, count);
    ditherRunScalar(in + done, out + done, noise + done, count - done, step);
}

} // namespace

void ditherRunSse2(const float* in, float* out, const double* noise, int count, const DitherStep& step)
{
    if (step.noiseFactor == 1.0)
        ditherRunSse2With<true>(in, out, noise, count, step);
    else
        ditherRunSse2With<false>(in, out, noise, count, step);
}
#endif
