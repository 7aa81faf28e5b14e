// Eight samples per register with AVX2 and FMA; v formed in double, four
// samples per register. Built with -mavx2 -mfma on 64-bit non-Windows
// targets only and chosen at run time when the CPU has both. Samples it
// cannot cut exactly go to ditherLanesScalar, built elsewhere without AVX2,
// so no inline function is emitted here in an AVX2 form that another file
// could link to (the kernel type below is local to this file, and so is
// every template made for it).
//
// v = x x 2^(bits - 1) + noise term, fused in double and rounded once to
// float, is d x 2^(bits - 1) of ditherSample: the scale is a power of two,
// so it commutes with both roundings, as long as v stays finite. The cut
// takes the truncation t of v, still a float, and forms y = t x unit - unit
// for v <= 0 (t x unit otherwise) in one fused step, rounded once: that is
// float(q) x unit for every |v| < 2^31, and from 2^31 on, where v is already
// a whole number of 256 steps or more, the one step is lost in the rounding
// and y = v x unit = d, as ditherSample answers there. So every finite v is
// cut exactly. An infinite v (d x 2^(bits - 1) beyond the largest float, or
// an infinite input) and NaN go through ditherSample.
#include "dsp/DitherKernels.h"

#if defined(STIPPLE_HAVE_AVX2_KERNEL)
#include <immintrin.h>

#include <cstdint>
#include <limits>

#include "dsp/DitherPipeline.h"

namespace {

// The gate's test as an ordered comparison of the floats (see
// SignalBits::lastBelow).
struct Avx2SignalTest {
    explicit Avx2SignalTest(const SignalBits& signal) : lastBelow(_mm256_set1_ps(signal.lastBelow())) {}
    unsigned frames(const float* const* inputs, int channels, int frame) const
    {
        Marks found = hits(inputs[0] + frame);
        for (int c = 1; c < channels; ++c)
            found = either(found, hits(inputs[c] + frame));
        return lanes(found);
    }
    // The largest sample of the block is above lastBelow. A maximum answers
    // its second operand when either is NaN, so each sample comes first and
    // a NaN counts for nothing; one chain per channel, so that the channels
    // do not wait for each other.
    bool block(const float* const* inputs, int channels, int frame) const
    {
        static_assert(signal_scan::kBlock == 32, "four registers per channel");
        const __m256 none = _mm256_set1_ps(-std::numeric_limits<float>::infinity());
        __m256 largest = none;
        for (int c = 0; c < channels; ++c) {
            const float* p = inputs[c] + frame;
            __m256 channel = none;
            for (int k = 0; k < signal_scan::kBlock; k += 8)
                channel = _mm256_max_ps(_mm256_loadu_ps(p + k), channel);
            largest = _mm256_max_ps(channel, largest);
        }
        return lanes(_mm256_cmp_ps(largest, lastBelow, _CMP_GT_OQ)) != 0;
    }
    static void copy(const float* const* inputs, float* const* outputs, int channel, int frame, int count)
    {
        for (int k = 0; k < count; k += 8)
            _mm256_storeu_ps(outputs[channel] + frame + k, _mm256_loadu_ps(inputs[channel] + frame + k));
    }

    // The OR of the frames' patterns is all zeros.
    static bool zeros(const float* const* inputs, int channels, int frame, int count)
    {
        __m256i any = _mm256_setzero_si256();
        for (int c = 0; c < channels; ++c) {
            const auto load = [&](int k) {
                return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(inputs[c] + frame + k));
            };
            __m256i channel = load(0);
            for (int k = 8; k < count; k += 8)
                channel = _mm256_or_si256(load(k), channel);
            any = _mm256_or_si256(channel, any);
        }
        return _mm256_testz_si256(any, any) != 0;
    }

    // A store past the caches needs an aligned address.
    static void stream(const float* from, float* to)
    {
        const bool aligned = reinterpret_cast<std::uintptr_t>(to) % sizeof(__m256) == 0;
        for (int k = 0; k < signal_scan::kBlock; k += 8) {
            const __m256 x = _mm256_loadu_ps(from + k);
            if (aligned)
                _mm256_stream_ps(to + k, x);
            else
                _mm256_storeu_ps(to + k, x);
        }
    }
    static void settle() { _mm_sfence(); }

    using Marks = __m256;
    Marks hits(const float* p) const { return _mm256_cmp_ps(_mm256_loadu_ps(p), lastBelow, _CMP_GT_OQ); }
    static Marks either(Marks a, Marks b) { return _mm256_or_ps(a, b); }
    static unsigned lanes(Marks m) { return static_cast<unsigned>(_mm256_movemask_ps(m)); }

  private:
    __m256 lastBelow;
};

struct Avx2Kernel {
    explicit Avx2Kernel(const DitherStep& step)
        : stepsPerUnit(_mm256_set1_pd(step.stepsPerUnit)), unit(_mm256_set1_ps(step.unitsPerStep)),
          minusUnit(_mm256_set1_ps(-step.unitsPerStep))
    {
    }

    static constexpr int width = 8;
    // Its constants are memory operands wherever they are: no set-up per run.
    static constexpr bool keepsConstants = true;
    // Runs end with their last stage moved back to end with the run: no
    // group is left outside the pipeline, and with sixteen registers the
    // loop holds both stages in them. (With eight, on 32-bit x86, the same
    // loop measured slower for the SSE2 kernel, which keeps the other form.)
    static constexpr bool endsWithLastStage = true;
    using SignalTest = Avx2SignalTest;
    using Reg = __m256;
    using Span = __m256; // the sum of some v: finite only when every v is

    Reg value(const DitherLane& lane, int i) const
    {
        const __m256d low = _mm256_fmadd_pd(_mm256_cvtps_pd(_mm_loadu_ps(lane.in + i)), stepsPerUnit,
                                            _mm256_loadu_pd(lane.terms + i));
        const __m256d high = _mm256_fmadd_pd(_mm256_cvtps_pd(_mm_loadu_ps(lane.in + i + 4)), stepsPerUnit,
                                             _mm256_loadu_pd(lane.terms + i + 4));
        return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(low)), _mm256_cvtpd_ps(high), 1);
    }

    static Span span(Reg v) { return v; }
    static Span widest(Span a, Span b) { return _mm256_add_ps(a, b); }
    // s - s is +0 for a finite sum and NaN otherwise.
    static bool cuttable(Span s)
    {
        const __m256i magnitude = _mm256_set1_epi32(0x7FFFFFFF);
        return _mm256_testz_si256(_mm256_castps_si256(_mm256_sub_ps(s, s)), magnitude) != 0;
    }

    void put(float* out, Reg v) const
    {
        const __m256 t = _mm256_round_ps(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        const __m256 down = _mm256_and_ps(_mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_LE_OQ), minusUnit);
        _mm256_storeu_ps(out, _mm256_fmadd_ps(t, unit, down));
    }

  private:
    // Unaligned types: with AVX a memory operand needs no alignment, and the
    // setting that holds them may lack it (see DitherConstants).
    __m256d_u stepsPerUnit;
    __m256_u unit;
    __m256_u minusUnit;
};

// Stages of 32 samples: four registers, held beside the next stage's four.
template <int laneCount>
int ditherRunAvx2(const DitherLane* lanes, int count, const DitherSetting& setting, bool streaming,
                  const SignalBits* signal)
{
    return ditherRunWith<Avx2Kernel, laneCount, 4 / laneCount>(lanes, count, setting, streaming, signal);
}

} // namespace

const DitherKernel kAvx2Kernel = {true,
                                  false,
                                  prepareKernel<Avx2Kernel>,
                                  ditherRunAvx2<1>,
                                  ditherRunAvx2<2>,
                                  signal_scan::copyUntilSignal<Avx2SignalTest>,
                                  signal_scan::zeroTailStart<Avx2SignalTest>,
                                  signal_scan::copyIfSilent<Avx2SignalTest>,
                                  signal_scan::streamSilence<Avx2SignalTest>};
#endif
