// 32 samples at a time with AVX2, eight per float register; the noise sum
// in double, four samples per register. Built with -mavx2 on 64-bit
// non-Windows targets only and chosen at run time when the CPU has it. The
// tail goes to ditherRunScalar, built elsewhere without AVX2, so no inline
// function is emitted here in an AVX2 form that another file could link to
// (the kernel type below is local to this file, and so is every
// runPipelined made for it).
//
// The steps go through the integer truncation, as in the SSE2 kernel, which
// timed about a quarter faster here than truncating in float (vroundps) and
// fixing up the lanes beyond 2^31 steps. The truncation is exact for
// |v| < 2^31 and answers INT32_MIN for anything else (NaN and the
// infinities too), whose lanes keep d.
#include "dsp/DitherKernels.h"

#if defined(STIPPLE_HAVE_AVX2_KERNEL)
#include <immintrin.h>

#include <cstdint>

#include "dsp/DitherPipeline.h"

namespace {

// Unit noise factor (16 bits, normal level) skips the multiply.
template <bool unitFactor> struct Avx2Kernel {
    explicit Avx2Kernel(const DitherStep& step)
        : factor(_mm256_set1_pd(step.noiseFactor)), stepsPerUnit(_mm256_set1_ps(step.stepsPerUnit)),
          unitsPerStep(_mm256_set1_ps(step.unitsPerStep))
    {
    }

    // Four registers of eight: the widest group that timed faster, and few
    // enough to stay in registers. (Held as named members: as an array the
    // compiler kept them in memory.)
    static constexpr int width = 32;
    struct Sum {
        __m256 first, second, third, fourth;
    };

    Sum sum(const float* in, const double* noise) const
    {
        return {eight(in, noise), eight(in + 8, noise + 8), eight(in + 16, noise + 16),
                eight(in + 24, noise + 24)};
    }

    void cut(const Sum& d, float* out) const
    {
        _mm256_storeu_ps(out, steps(d.first));
        _mm256_storeu_ps(out + 8, steps(d.second));
        _mm256_storeu_ps(out + 16, steps(d.third));
        _mm256_storeu_ps(out + 24, steps(d.fourth));
    }

  private:
    // d for eight samples: formed in double, rounded once to float.
    __m256 eight(const float* in, const double* noise) const
    {
        __m256d nLow = _mm256_loadu_pd(noise);
        __m256d nHigh = _mm256_loadu_pd(noise + 4);
        if (!unitFactor) {
            nLow = _mm256_mul_pd(nLow, factor);
            nHigh = _mm256_mul_pd(nHigh, factor);
        }
        const __m256d low = _mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(in)), nLow);
        const __m256d high = _mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(in + 4)), nHigh);
        return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(low)), _mm256_cvtpd_ps(high), 1);
    }

    __m256 steps(__m256 d) const
    {
        const __m256i truncated = _mm256_cvttps_epi32(_mm256_mul_ps(d, stepsPerUnit));
        // d <= 0 (so v <= 0: the scale is exact and keeps the sign) gives an
        // all-ones lane, that is -1 added to the truncation.
        const __m256i nonPositive = _mm256_castps_si256(_mm256_cmp_ps(d, _mm256_setzero_ps(), _CMP_LE_OQ));
        const __m256 y =
            _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(truncated, nonPositive)), unitsPerStep);
        const __m256 asIs = _mm256_castsi256_ps(_mm256_cmpeq_epi32(truncated, _mm256_set1_epi32(INT32_MIN)));
        return _mm256_blendv_ps(y, d, asIs);
    }

    __m256d factor;
    __m256 stepsPerUnit;
    __m256 unitsPerStep;
};

template <bool unitFactor>
void ditherRunAvx2With(const float* in, float* out, const double* noise, int count, const DitherStep& step)
{
    const int done = runPipelined(Avx2Kernel<unitFactor>(step), in, out, noise, count);
    ditherRunScalar(in + done, out + done, noise + done, count - done, step);
}

} // namespace

void ditherRunAvx2(const float* in, float* out, const double* noise, int count, const DitherStep& step)
{
    if (step.noiseFactor == 1.0)
        ditherRunAvx2With<true>(in, out, noise, count, step);
    else
        ditherRunAvx2With<false>(in, out, noise, count, step);
}
#endif
