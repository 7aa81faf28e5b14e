// Four samples per register with SSE2: d formed in double, two samples per
// register, x plus the noise term (noise x noiseFactor), rounded once to
// float, exactly as ditherSample forms it; v = d x 2^(bits - 1) in float.
// The cut truncates and takes one step off non-positive values in the
// integer domain, exact while |v| < 2^24.
#include "dsp/DitherKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstdint>
#include <limits>

#include "dsp/DitherPipeline.h"

namespace {

// The bits of 2^24 as a float: below it a cut in 32-bit integers is exact.
constexpr int kCutLimitBits = 0x4B800000;

// The gate's test as an ordered comparison of the floats (see
// SignalBits::lastBelow).
struct Sse2SignalTest {
    explicit Sse2SignalTest(const SignalBits& signal) : lastBelow(_mm_set1_ps(signal.lastBelow())) {}
    unsigned frames(const float* const* inputs, int channels, int frame) const
    {
        __m128 low = hits(inputs[0] + frame), high = hits(inputs[0] + frame + 4);
        for (int c = 1; c < channels; ++c) {
            low = _mm_or_ps(low, hits(inputs[c] + frame));
            high = _mm_or_ps(high, hits(inputs[c] + frame + 4));
        }
        return lanes(low) | lanes(high) << 4;
    }
    // The largest sample of the block is above lastBelow. A maximum answers
    // its second operand when either is NaN, so each sample comes first and
    // a NaN counts for nothing.
    bool block(const float* const* inputs, int channels, int frame) const
    {
        __m128 largest = _mm_set1_ps(-std::numeric_limits<float>::infinity());
        for (int c = 0; c < channels; ++c)
            for (int k = 0; k < signal_scan::kBlock; k += 4)
                largest = _mm_max_ps(_mm_loadu_ps(inputs[c] + frame + k), largest);
        return lanes(_mm_cmpgt_ps(largest, lastBelow)) != 0;
    }
    static void copy(const float* const* inputs, float* const* outputs, int channel, int frame, int count)
    {
        for (int k = 0; k < count; k += 4)
            _mm_storeu_ps(outputs[channel] + frame + k, _mm_loadu_ps(inputs[channel] + frame + k));
    }

    // The OR of the frames' patterns is all zeros.
    static bool zeros(const float* const* inputs, int channels, int frame, int count)
    {
        __m128i any = _mm_setzero_si128();
        for (int c = 0; c < channels; ++c) {
            const auto load = [&](int k) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(inputs[c] + frame + k));
            };
            __m128i channel = load(0);
            for (int k = 4; k < count; k += 4)
                channel = _mm_or_si128(load(k), channel);
            any = _mm_or_si128(channel, any);
        }
        return _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF;
    }

    // A store past the caches needs an aligned address.
    static void stream(const float* from, float* to)
    {
        const bool aligned = reinterpret_cast<std::uintptr_t>(to) % sizeof(__m128) == 0;
        for (int k = 0; k < signal_scan::kBlock; k += 4) {
            const __m128 x = _mm_loadu_ps(from + k);
            if (aligned)
                _mm_stream_ps(to + k, x);
            else
                _mm_storeu_ps(to + k, x);
        }
    }
    static void settle() { _mm_sfence(); }

    using Marks = __m128;
    static Marks either(Marks a, Marks b) { return _mm_or_ps(a, b); }
    static unsigned lanes(Marks m) { return static_cast<unsigned>(_mm_movemask_ps(m)); }
    Marks hits(const float* p) const { return _mm_cmpgt_ps(_mm_loadu_ps(p), lastBelow); }

  private:
    __m128 lastBelow;
};

struct Sse2Kernel {
    explicit Sse2Kernel(const DitherStep& step)
        : stepsPerUnit(_mm_set1_ps(step.stepsPerUnit)), unit(_mm_set1_ps(step.unitsPerStep))
    {
    }

    static constexpr int width = 4;
    // Without VEX a memory operand must be aligned, and the setting's bytes
    // may not be (see DitherConstants): the constants are built on the stack
    // for each run, which measured faster than reading them unaligned.
    static constexpr bool keepsConstants = false;
    // Runs start after a first group: with eight registers on 32-bit x86,
    // the form that ends with the last stage measured slower.
    static constexpr bool endsWithLastStage = false;
    using SignalTest = Sse2SignalTest;
    using Reg = __m128;
    using Span = __m128i; // all-ones lanes for |v| >= 2^24 and NaN

    Reg value(const DitherLane& lane, int i) const
    {
        const __m128d low = _mm_add_pd(_mm_cvtps_pd(twoSamples(lane.in + i)), _mm_loadu_pd(lane.terms + i));
        const __m128d high =
            _mm_add_pd(_mm_cvtps_pd(twoSamples(lane.in + i + 2)), _mm_loadu_pd(lane.terms + i + 2));
        return _mm_mul_ps(_mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)), stepsPerUnit);
    }

    static Span span(Reg v)
    {
        const __m128i magnitude = _mm_and_si128(_mm_castps_si128(v), _mm_set1_epi32(0x7FFFFFFF));
        return _mm_cmpgt_epi32(magnitude, _mm_set1_epi32(kCutLimitBits - 1));
    }
    static Span widest(Span a, Span b) { return _mm_or_si128(a, b); }
    static bool cuttable(Span s) { return _mm_movemask_epi8(s) == 0; }

    void put(float* out, Reg v) const
    {
        // v <= 0 gives an all-ones lane, that is -1 added to the truncation.
        const __m128i q =
            _mm_add_epi32(_mm_cvttps_epi32(v), _mm_castps_si128(_mm_cmple_ps(v, _mm_setzero_ps())));
        _mm_storeu_ps(out, _mm_mul_ps(_mm_cvtepi32_ps(q), unit));
    }

  private:
    // Two floats into the low half of a register, straight from memory into
    // the conversion, without touching the bytes after them.
    static __m128 twoSamples(const float* p)
    {
        return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    }

    __m128 stepsPerUnit;
    __m128 unit;
};

// Stages of eight frames of each lane.
template <int laneCount>
int ditherRunSse2(const DitherLane* lanes, int count, const DitherSetting& setting, bool streaming,
                  const SignalBits* signal)
{
    return ditherRunWith<Sse2Kernel, laneCount, 2>(lanes, count, setting, streaming, signal);
}

// A pair's lanes in one loop, or one after the other where registers are
// few: on 32-bit x86 (eight of them) the two lanes' stages spill, and each
// lane alone measured 9 to 18 % faster with the gate off at every call size.
// With sixteen (64-bit), the one loop measured 3 to 12 % faster.
int ditherPairSse2(const DitherLane* lanes, int count, const DitherSetting& setting, bool streaming,
                   const SignalBits* signal)
{
    if constexpr (INTPTR_MAX > INT32_MAX) {
        return ditherRunSse2<2>(lanes, count, setting, streaming, signal);
    } else {
        const int first = ditherRunSse2<1>(lanes, count, setting, streaming, signal);
        return std::max(first, ditherRunSse2<1>(lanes + 1, count, setting, streaming, signal));
    }
}

} // namespace

// Streamed runs take the last-frame test first: with each lane alone,
// 32-bit runs that search as they dither took about half again the time of
// plain ones on large buffers (0.85 against 0.54 ns per sample), and music
// whose last frame holds a signal needs no search.
const DitherKernel kSse2Kernel = {false,
                                  true,
                                  prepareKernel<Sse2Kernel>,
                                  ditherRunSse2<1>,
                                  ditherPairSse2,
                                  signal_scan::copyUntilSignal<Sse2SignalTest>,
                                  signal_scan::zeroTailStart<Sse2SignalTest>,
                                  signal_scan::copyIfSilent<Sse2SignalTest>,
                                  signal_scan::streamSilence<Sse2SignalTest>};
#endif
