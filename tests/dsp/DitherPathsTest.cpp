// The fast path against the reference, bit for bit, and a digest of a long
// run that every build must reproduce.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DitherSignals.h"
#include "dsp/DitherKernels.h"
#include "dsp/NoiseDither.h"

namespace {

using dither_test::adversarialSample;
using dither_test::Channels;
using dither_test::Lcg;
using dither_test::makeEngine;
using dither_test::noiseAt;
using dither_test::sameBits;

constexpr int kBits[] = {8, 16, 20, 24};

double noiseFactor(int bits, int mode)
{
    return (mode ? 0.5 : 1.0) * std::ldexp(1.0, 16 - bits);
}

// Adversarial input on every channel, with stretches of silence long enough
// for the gate to open (zeros, negative values, values just under the
// threshold) and lone signal samples that close it again.
Channels makeInput(int channels, int frames, long long startFrame, int bits, int mode, std::uint32_t seed)
{
    Lcg random(seed);
    Channels in(channels, frames);
    const float silences[] = {0.0f, -0.0f, -0.25f, static_cast<float>(1.19209e-07) * 0.5f};
    for (int i = 0; i < frames;) {
        const bool silent = random.below(2) == 0;
        const int length = std::min(frames - i, silent ? 3000 + random.below(16000) : 1 + random.below(3000));
        const float silence = silences[random.below(4)];
        for (int j = i; j < i + length; ++j) {
            for (int ch = 0; ch < channels; ++ch)
                in.data[ch][j] = silent ? silence
                                        : adversarialSample(random, bits, noiseAt(startFrame + j, ch),
                                                            noiseFactor(bits, mode));
            if (silent && random.below(15000) == 0)
                in.data[random.below(channels)][j] = 0.5f; // a lone signal re-arms the hold
        }
        i += length;
    }
    return in;
}

bool sameChannels(const Channels& a, const Channels& b)
{
    for (std::size_t ch = 0; ch < a.data.size(); ++ch)
        for (std::size_t i = 0; i < a.data[ch].size(); ++i)
            if (!sameBits(a.data[ch][i], b.data[ch][i])) {
                ADD_FAILURE() << "channel " << ch << " frame " << i << ": " << a.data[ch][i] << " vs "
                              << b.data[ch][i];
                return false;
            }
    return true;
}

void expectSameState(const NoiseDither& a, const NoiseDither& b)
{
    EXPECT_EQ(a.position(), b.position());
    EXPECT_EQ(a.sequenceEntry(), b.sequenceEntry());
    EXPECT_EQ(a.firstChannelBlock(), b.firstChannelBlock());
    EXPECT_EQ(a.holdFrames(), b.holdFrames());
}

// Runs fast and reference engines side by side through calls of awkward
// lengths, comparing output and state after every call.
void compareRuns(NoiseDither& fast, NoiseDither& reference, int channels, long long startFrame, int bits,
                 int mode, std::uint32_t seed)
{
    const int lengths[] = {1, 0, 2, 4093, 4096, 5000, 7, 20000, 3, 9000};
    long long frame = startFrame;
    for (int length : lengths) {
        const Channels in = makeInput(channels, std::max(length, 1), frame, bits, mode, seed++);
        Channels fastOut(channels, std::max(length, 1)), referenceOut(channels, std::max(length, 1));
        fast.process(in.in(), fastOut.out(), length);
        reference.processReference(in.in(), referenceOut.out(), length);
        ASSERT_TRUE(sameChannels(fastOut, referenceOut)) << "call of " << length << " at frame " << frame;
        expectSameState(fast, reference);
        frame += length;
    }
}

TEST(DitherPaths, FastPathEqualsTheReferenceForEverySetting)
{
    std::uint32_t seed = 1;
    for (int channels : {1, 2, 8})
        for (int bits : kBits)
            for (int mode : {0, 1})
                for (int guard : {0, 1}) {
                    SCOPED_TRACE(testing::Message() << channels << " channels, " << bits << " bits, mode "
                                                    << mode << ", gate " << guard);
                    NoiseDither fast = makeEngine(channels, bits, mode, guard);
                    NoiseDither reference = makeEngine(channels, bits, mode, guard);
                    compareRuns(fast, reference, channels, 0, bits, mode, seed);
                    seed += 100;
                }
}

TEST(DitherPaths, FastPathEqualsTheReferenceAcrossTheSequenceWrap)
{
    const long long pass = static_cast<long long>(kBlockSequenceLength) * kNoiseBlockLength;
    const long long start = pass - 3 * kNoiseBlockLength - 100;
    for (int guard : {0, 1}) {
        NoiseDither fast = makeEngine(2, 16, 0, guard);
        NoiseDither reference = makeEngine(2, 16, 0, guard);
        // Both walk to just before the wrap on the fast path, in the same state.
        Channels silence(2, 1 << 16);
        for (long long done = 0; done < start;) {
            const int m = static_cast<int>(std::min<long long>(start - done, 1 << 16));
            fast.process(silence.in(), silence.out(), m);
            reference.process(silence.in(), silence.out(), m);
            done += m;
        }
        expectSameState(fast, reference);
        compareRuns(fast, reference, 2, start, 16, 0, 77);
        EXPECT_LT(fast.sequenceEntry(), 10);
    }
}

TEST(DitherPaths, InPlaceProcessingMatchesSeparateBuffers)
{
    for (int guard : {0, 1}) {
        NoiseDither inPlace = makeEngine(2, 16, 0, guard);
        NoiseDither reference = makeEngine(2, 16, 0, guard);
        const int frames = 30000;
        Channels buffer = makeInput(2, frames, 0, 16, 0, 5);
        const Channels in = buffer;
        Channels expected(2, frames);
        reference.processReference(in.in(), expected.out(), frames);
        inPlace.process(buffer.in(), buffer.out(), frames);
        EXPECT_TRUE(sameChannels(buffer, expected));
    }
}

// Samples for the kernels: mostly ones the fast cut takes, so that whole
// groups go the fast way, and now and then one it cannot take (|v| around
// 2^24, beyond 2^31, an infinity or NaN), which sends its group through
// ditherSample.
float kernelSample(Lcg& random, int bits, double noise, double factor)
{
    if (random.below(80) == 0) {
        if (random.below(2) == 0)
            return adversarialSample(random, bits, noise, factor);
        float edge = std::ldexp(random.below(2) ? 1.0f : -1.0f, 24 - (bits - 1)); // |v| = 2^24
        for (int k = random.below(8); k > 0; --k)
            edge = std::nextafter(edge, random.below(2) ? 0.0f : 2 * edge);
        return edge;
    }
    for (;;) {
        const float x = adversarialSample(random, bits, noise, factor);
        if (std::fabs(x) < 1.0f)
            return x;
    }
}

TEST(DitherPaths, EveryKernelEqualsTheSampleStep)
{
    std::vector<const DitherKernel*> kernels = {&kScalarKernel, &fastestDitherKernel()};
#if defined(__SSE2__)
    kernels.push_back(&kSse2Kernel);
#endif
#if defined(STIPPLE_HAVE_AVX2_KERNEL)
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        kernels.push_back(&kAvx2Kernel);
#endif
    // Every length up to two of the widest stages, to cover each way a run
    // ends (stages, groups of eight, a padded group), and some long ones.
    std::vector<int> lengths;
    for (int length = 1; length <= 64; ++length)
        lengths.push_back(length);
    for (int length : {95, 96, 97, 4093, 4096})
        lengths.push_back(length);
    const int count = 4096;
    constexpr int kOdd = kNoiseTableLength / 2; // the second lane's noise, four blocks on
    Lcg random(99);
    for (const DitherKernel* kernel : kernels)
        for (int bits : kBits)
            for (int mode : {0, 1}) {
                const DitherStep step{noiseFactor(bits, mode), std::ldexp(1.0f, bits - 1),
                                      std::ldexp(1.0f, -(bits - 1))};
                std::vector<double> terms(kNoiseTableLength);
                for (int i = 0; i < kNoiseTableLength; ++i)
                    terms[i] = NoiseTable[i] * step.noiseFactor * step.stepsPerUnit;
                std::vector<float> in[2] = {std::vector<float>(count + 1), std::vector<float>(count + 1)};
                for (int lane = 0; lane < 2; ++lane)
                    for (int i = 0; i < count + 1; ++i)
                        in[lane][i] =
                            kernelSample(random, bits, NoiseTable[lane * kOdd + i], step.noiseFactor);
                for (int laneCount : {1, 2})
                    for (bool inPlace : {false, true})
                        for (int offset : {0, 1})
                            for (int length : lengths) {
                                std::vector<float> out[2] = {in[0], in[1]};
                                DitherLane lanes[2];
                                for (int lane = 0; lane < 2; ++lane)
                                    lanes[lane] = {(inPlace ? out[lane] : in[lane]).data() + offset,
                                                   out[lane].data() + offset,
                                                   NoiseTable + lane * kOdd + offset,
                                                   terms.data() + lane * kOdd + offset};
                                (laneCount == 1 ? kernel->lone : kernel->pair)(lanes, length, step);
                                // The run, and enough after it to see a group written past its end.
                                const int checked = std::min(count + 1, offset + length + 64);
                                for (int lane = 0; lane < 2; ++lane)
                                    for (int i = 0; i < checked; ++i) {
                                        const bool done =
                                            lane < laneCount && i >= offset && i < offset + length;
                                        const float expected =
                                            done
                                                ? ditherSample(in[lane][i], NoiseTable[lane * kOdd + i], step)
                                                : in[lane][i];
                                        ASSERT_TRUE(sameBits(out[lane][i], expected))
                                            << (kernel == &kAvx2Kernel ? "avx2 " : kernel == &kSse2Kernel ? "sse2 " : "scalar ") << bits << " bits, mode " << mode << ", " << laneCount
                                            << " lanes, " << length << " samples from " << offset
                                            << (inPlace ? " in place" : "") << ": sample " << in[lane][i]
                                            << " at " << i;
                                    }
                            }
            }
}

// FNV-1a over the output bits of a long run through every setting. The
// constant was computed with the reference path; the native and the 32-bit
// Windows builds must both reproduce it on both paths.
TEST(DitherPaths, LongRunDigestIsTheSameOnEveryBuild)
{
    constexpr std::uint64_t kExpectedDigest = 0xb53c023d1c5d16d7ull;
    for (bool useReference : {true, false}) {
        std::uint64_t digest = 14695981039346656037ull;
        NoiseDither engine = makeEngine(2, 16, 0, 1);
        std::uint32_t seed = 4242;
        for (int bits : kBits)
            for (int mode : {0, 1}) {
                engine.setWordLength(bits);
                engine.setMode(mode);
                const int frames = 40000;
                const Channels in = makeInput(2, frames, 0, bits, mode, seed++);
                Channels out(2, frames);
                if (useReference)
                    engine.processReference(in.in(), out.out(), frames);
                else
                    engine.process(in.in(), out.out(), frames);
                for (const auto& channel : out.data)
                    for (float y : channel) {
                        std::uint32_t bitsOf;
                        std::memcpy(&bitsOf, &y, sizeof y);
                        for (int b = 0; b < 4; ++b) {
                            digest ^= (bitsOf >> (8 * b)) & 0xFFu;
                            digest *= 1099511628211ull;
                        }
                    }
            }
        EXPECT_EQ(digest, kExpectedDigest)
            << (useReference ? "reference" : "fast") << std::hex << " 0x" << digest;
    }
}

} // namespace
