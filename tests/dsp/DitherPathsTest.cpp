// The fast path against the reference, bit for bit, and a digest of a long
// run that every build must reproduce.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "DitherSignals.h"
#include "dsp/DitherKernels.h"
#include "dsp/NoiseDither.h"
#include "dsp/WordLengths.h"

namespace {

using dither_test::adversarialSample;
using dither_test::Lcg;
using dither_test::noiseAt;
using dither_test::sameBits;

constexpr std::array<int, kWordLengthCount> kBits = [] {
    std::array<int, kWordLengthCount> bits{};
    for (int k = 0; k < kWordLengthCount; ++k)
        bits[k] = kWordLengths[k].bits;
    return bits;
}();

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
    const float silences[] = {0.0f, -0.0f, -0.25f, static_cast<float>(kSignalThreshold) * 0.5f};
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

TEST(DitherPaths, EveryKernelEqualsTheSampleStep)
{
    std::vector<DitherRun> kernels = {ditherRunScalar, fastestDitherRun()};
#if defined(__SSE2__)
    kernels.push_back(ditherRunSse2);
#endif
#if defined(STIPPLE_HAVE_AVX2_KERNEL)
    if (__builtin_cpu_supports("avx2"))
        kernels.push_back(ditherRunAvx2);
#endif
    Lcg random(99);
    const int count = 4096;
    for (DitherRun kernel : kernels)
        for (int bits : kBits)
            for (int mode : {0, 1}) {
                const DitherStep step{noiseFactor(bits, mode), std::ldexp(1.0f, bits - 1),
                                      std::ldexp(1.0f, -(bits - 1))};
                std::vector<float> in(count + 1), out(count + 1);
                for (int i = 0; i < count + 1; ++i)
                    in[i] = adversarialSample(random, bits, NoiseTable[i], step.noiseFactor);
                // Odd lengths and an unaligned start exercise the tails; the
                // short lengths hold a single group of a kernel's loop, or
                // none, with and without a tail.
                for (int offset : {0, 1})
                    for (int length : {count, count - 3, 40, 32, 9, 5}) {
                        kernel(in.data() + offset, out.data() + offset, NoiseTable + offset, length, step);
                        for (int i = offset; i < offset + length; ++i)
                            ASSERT_TRUE(sameBits(out[i], ditherSample(in[i], NoiseTable[i], step)))
                                << bits << " bits, sample " << in[i] << " at " << i;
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
