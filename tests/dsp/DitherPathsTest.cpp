// The fast path against the reference, bit for bit, and a digest of a long
// run that every build must reproduce.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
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

// Engines on the heap, as hosts hold them, wherever it puts them (a 32-bit
// Windows heap aligns for 8 bytes only unless a type asks for more than 16).
TEST(DitherPaths, EnginesOnTheHeapEqualTheReference)
{
    std::vector<std::unique_ptr<NoiseDither>> engines;
    std::vector<std::unique_ptr<char[]>> between; // moves the next engine along
    for (int k = 0; k < 4; ++k) {
        between.emplace_back(new char[8 * k + 8]);
        engines.push_back(std::make_unique<NoiseDither>(makeEngine(2, 20, 1, k % 2)));
        NoiseDither reference = makeEngine(2, 20, 1, k % 2);
        compareRuns(*engines.back(), reference, 2, 0, 20, 1, 7 + k);
    }
}

// Runs both engines through consecutive calls of the given lengths over
// one input, the fast one in place or not, and streamed (as parts of a call
// far larger than the caches) or not, comparing output and state after
// every call; beforeCall(k), when given, runs before call k.
void compareCalls(NoiseDither& fast, NoiseDither& reference, const Channels& in,
                  const std::vector<int>& lengths, bool inPlace,
                  const std::function<void(int)>& beforeCall = nullptr, bool streamed = false)
{
    const int channels = static_cast<int>(in.data.size());
    Channels source = in, fastOut = in, referenceOut(channels, static_cast<int>(in.data[0].size()));
    int done = 0;
    for (std::size_t k = 0; k < lengths.size(); ++k) {
        const int length = lengths[k];
        if (beforeCall)
            beforeCall(static_cast<int>(k));
        const std::vector<float*> from = (inPlace ? fastOut : source).at(done);
        fast.process(from.data(), fastOut.at(done).data(), length, streamed);
        reference.processReference(source.at(done).data(), referenceOut.at(done).data(), length);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = done; i < done + length; ++i)
                ASSERT_TRUE(sameBits(fastOut.data[ch][i], referenceOut.data[ch][i]))
                    << "channel " << ch << " frame " << i << " in a call of " << length << " from " << done;
        expectSameState(fast, reference);
        done += length;
    }
}

// Silence, the gate open and holding, and the gate off, through calls of
// every length from 1 to 64 over several noise blocks, in place and not.
TEST(DitherPaths, EveryShortCallLengthEqualsTheReference)
{
    for (int channels : {1, 2, 8})
        for (int guard : {0, 1})
            for (bool inPlace : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << channels << " channels, gate " << guard << (inPlace ? ", in place" : ""));
                std::vector<int> lengths;
                int frames = 0;
                for (int round = 0; frames < 5 * kNoiseBlockLength + 30000; ++round)
                    for (int length = 1; length <= 64; ++length) {
                        lengths.push_back(length);
                        frames += length;
                    }
                NoiseDither fast = makeEngine(channels, 16, 0, guard);
                NoiseDither reference = makeEngine(channels, 16, 0, guard);
                compareCalls(fast, reference, makeInput(channels, frames, 0, 16, 0, 31), lengths, inPlace);
            }
}

// Calls that end exactly where the gate opens and around it: after a lone
// signal, and with signal again on the opening frame or just after it.
TEST(DitherPaths, CallsEndingAtTheHoldBoundariesEqualTheReference)
{
    const int signalAt = 100;
    for (int channels : {1, 2, 8})
        for (int units = (channels + 1) / 2, shift = -2; shift <= 2; ++shift)
            for (int again : {-1, 0, 1}) {
                SCOPED_TRACE(testing::Message() << channels << " channels, call ends " << shift
                                                << " from the opening, signal again at " << again);
                // The frame at which the gate opens: the hold counts down once per unit and frame.
                const int opening = signalAt + 1 + (kHoldFrames + units - 1) / units;
                const int frames = opening + 5000;
                Channels in(channels, frames);
                in.data[channels - 1][signalAt] = 0.25f;
                if (again >= 0)
                    in.data[0][opening + again] = 0.25f;
                if (again < 0 && shift == 0) {
                    // The boundary is where it should be: the hold runs out with the frame before it.
                    NoiseDither probe = makeEngine(channels, 16, 0, 1);
                    Channels out(channels, frames);
                    probe.processReference(in.in(), out.out(), opening - 1);
                    EXPECT_GT(probe.holdFrames(), 0);
                    probe.processReference(in.at(opening - 1).data(), out.at(opening - 1).data(), 1);
                    EXPECT_EQ(probe.holdFrames(), 0);
                }
                for (bool inPlace : {false, true}) {
                    NoiseDither fast = makeEngine(channels, 16, 0, 1);
                    NoiseDither reference = makeEngine(channels, 16, 0, 1);
                    const int first = opening + shift;
                    compareCalls(fast, reference, in, {first, 1, 1, 7, frames - first - 9}, inPlace);
                }
                // A short call from just before the opening that ends with the new signal.
                if (again >= 0 && again >= shift) {
                    NoiseDither fast = makeEngine(channels, 16, 0, 1);
                    NoiseDither reference = makeEngine(channels, 16, 0, 1);
                    const int first = opening + shift, length = again - shift + 1;
                    compareCalls(fast, reference, in, {first, length, frames - first - length}, false);
                }
            }
}

// Digital silence during the hold, which the engine takes from a table of
// dithered zeros: after a signal inside a call or through whole calls, with
// tails of silence around the length from which the table serves (and,
// streamed, silence that starts a call), and with the setting changed
// before every call (the table follows it).
TEST(DitherPaths, HeldDigitalSilenceEqualsTheReferenceThroughSettingChanges)
{
    const int frames = 60000;
    std::vector<int> lengths;
    for (int done = 0, k = 0; done < frames - 4096; ++k) {
        const int cycle[] = {1, 7, 8, 9, 63, 64, 65, 71, 72, 73, 127, 128, 129, 441, 2048, 4096};
        lengths.push_back(cycle[k % 16]);
        done += lengths.back();
    }
    for (int channels : {1, 2, 3})
        for (bool inPlace : {false, true})
            for (bool streamed : {false, true}) {
                SCOPED_TRACE(testing::Message() << channels << " channels" << (inPlace ? ", in place" : "")
                                                << (streamed ? ", streamed" : ""));
                // Zeros but for a lone signal every 1 to 3000 frames, in any channel.
                Lcg random(channels);
                Channels in(channels, frames);
                for (int i = random.below(3000); i < frames; i += 1 + random.below(3000))
                    in.data[random.below(channels)][i] = 0.25f;
                NoiseDither fast = makeEngine(channels, 16, 0, 1);
                NoiseDither reference = makeEngine(channels, 16, 0, 1);
                compareCalls(
                    fast, reference, in, lengths, inPlace,
                    [&](int call) {
                        for (NoiseDither* engine : {&fast, &reference}) {
                            engine->setWordLength(kBits[call % kWordLengthCount]);
                            engine->setMode(call / kWordLengthCount % 2);
                        }
                    },
                    streamed);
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

std::vector<const DitherKernel*> allKernels()
{
    std::vector<const DitherKernel*> kernels = {&kScalarKernel};
#if defined(__SSE2__)
    kernels.push_back(&kSse2Kernel);
#endif
#if defined(STIPPLE_HAVE_AVX2_KERNEL)
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        kernels.push_back(&kAvx2Kernel);
#endif
    return kernels;
}

float floatOf(std::uint32_t bits)
{
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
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
    const std::vector<const DitherKernel*> kernels = allKernels();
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
                const DitherSetting setting = settingFor(*kernel, step);
                std::vector<double> terms(kNoiseTableLength);
                for (int i = 0; i < kNoiseTableLength; ++i)
                    terms[i] = NoiseTable[i] * noiseTermFactor(*kernel, step);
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
                                (laneCount == 1 ? kernel->lone : kernel->pair)(lanes, length, setting,
                                                                               length > 64, nullptr);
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
                                            << bits << " bits, mode " << mode << ", " << laneCount
                                            << " lanes, " << length << " samples from " << offset
                                            << (inPlace ? " in place" : "") << ": sample " << in[lane][i]
                                            << " at " << i;
                                    }
                            }
            }
}

// The gate's test on bit patterns is isSignal, at its edges (the threshold,
// the largest float, the infinities, NaN, negative values) and at random;
// and every kernel's scans find the same frames as a test frame by frame:
// the open gate's copy up to the first signal, and the last signal found
// while dithering (in place too, where the inputs are gone afterwards).
TEST(DitherPaths, TheGateScansFollowTheSignalTest)
{
    const SignalBits signal = SignalBits::ofTheGate();
    Lcg random(7);
    std::vector<std::uint32_t> patterns = {0u,          0x80000000u, 0x7F7FFFFFu, 0x7F800000u, 0x7F800001u,
                                           0x7FC00000u, 0xFF800000u, 0xFFC00000u, 0xFFFFFFFFu};
    for (int d = -3; d <= 3; ++d)
        patterns.push_back(signal.first + d);
    for (int k = 0; k < 100000; ++k)
        patterns.push_back(random.next());
    for (std::uint32_t bits : patterns)
        ASSERT_EQ(signal.holds(floatOf(bits)), isSignal(floatOf(bits))) << std::hex << bits;

    const DitherStep step{1.0, 32768.0f, 1.0f / 32768.0f};
    for (const DitherKernel* kernel : allKernels()) {
        const DitherSetting setting = settingFor(*kernel, step);
        std::vector<double> terms(kNoiseTableLength);
        for (int i = 0; i < kNoiseTableLength; ++i)
            terms[i] = NoiseTable[i] * noiseTermFactor(*kernel, step);
        for (int channels : {1, 2, 3}) {
            const int frames = 100;
            for (int trial = 0; trial < 300; ++trial) {
                // Mostly silence, with a few patterns of every kind.
                Channels in(channels, frames), out(channels, frames);
                for (int n = random.below(4); n > 0; --n)
                    in.data[random.below(channels)][random.below(frames)] =
                        floatOf(patterns[random.below(static_cast<int>(patterns.size()))]);
                const int from = random.below(frames), to = from + random.below(frames - from + 1);
                int first = from;
                while (first < to && !signal_scan::frameHolds(in.in(), channels, first, signal))
                    ++first;
                ASSERT_EQ(kernel->copyUntilSignal(in.in(), out.out(), channels, from, to, signal), first);
                for (int ch = 0; ch < channels; ++ch)
                    for (int f = 0; f < frames; ++f)
                        ASSERT_TRUE(
                            sameBits(out.data[ch][f], f >= from && f < first ? in.data[ch][f] : 0.0f));

                const int laneCount = std::min(channels, 2), length = to - from;
                int last = -1;
                for (int f = from; f < to; ++f)
                    if (signal_scan::frameHolds(in.in(), laneCount, f, signal))
                        last = f - from;
                Channels buffer = in;
                DitherLane lanes[2];
                for (int lane = 0; lane < laneCount; ++lane)
                    lanes[lane] = {buffer.data[lane].data() + from, buffer.data[lane].data() + from,
                                   NoiseTable + from, terms.data() + from};
                EXPECT_EQ(
                    (laneCount == 1 ? kernel->lone : kernel->pair)(lanes, length, setting, false, &signal),
                    last)
                    << laneCount << " lanes, frames " << from << " to " << to;
            }
        }
    }
}

// One signal among samples that are no signal, some of which order above
// every signal (NaN) and some below (-infinity, negative values, the float
// just below the threshold): every kernel's scans find exactly that frame,
// wherever it lies in a group or a block of silence.
TEST(DitherPaths, TheGateScansFindOneSignalAmongOtherPatterns)
{
    const SignalBits signal = SignalBits::ofTheGate();
    const float fills[] = {floatOf(0x7FC00000u), floatOf(0xFFC00000u), floatOf(0xFF800000u), -1.0f,
                           floatOf(signal.first - 1)};
    const DitherStep step{1.0, 32768.0f, 1.0f / 32768.0f};
    const int frames = 80;
    for (const DitherKernel* kernel : allKernels()) {
        const DitherSetting setting = settingFor(*kernel, step);
        for (int channels : {1, 2})
            for (float fill : fills)
                for (int at = 0; at < frames; ++at) {
                    Channels in(channels, frames), out(channels, frames);
                    for (auto& channel : in.data)
                        std::fill(channel.begin(), channel.end(), fill);
                    in.data[channels - 1][at] = floatOf(signal.first);
                    ASSERT_EQ(kernel->copyUntilSignal(in.in(), out.out(), channels, 0, frames, signal), at)
                        << channels << " channels, fill " << fill;
                    DitherLane lanes[2];
                    // Only the signal found is looked at here, not the dithered samples.
                    for (int lane = 0; lane < channels; ++lane)
                        lanes[lane] = {in.data[lane].data(), out.data[lane].data(), NoiseTable, NoiseTable};
                    ASSERT_EQ(
                        (channels == 1 ? kernel->lone : kernel->pair)(lanes, frames, setting, false, &signal),
                        at)
                        << channels << " channels, fill " << fill;
                }
    }
}

// A short call's silence copy: with one frame that is not +0.0 (-0.0, the
// smallest denormal, a signal) anywhere, in any channel, or with fewer
// frames than a group, it writes nothing; otherwise it copies every frame
// of the source, in place or not.
TEST(DitherPaths, EveryKernelCopiesOnlyDigitalSilence)
{
    const float others[] = {-0.0f, floatOf(1u), 0.25f};
    for (const DitherKernel* kernel : allKernels())
        for (int channels : {1, 2, 3})
            for (int count : {1, 7, 8, 9, 15, 16, 17, 31, 63, 71})
                for (int at = -1; at < count; ++at)
                    for (bool inPlace : {false, true}) {
                        SCOPED_TRACE(testing::Message()
                                     << channels << " channels, " << count << " frames, other at " << at
                                     << (inPlace ? ", in place" : ""));
                        Channels in(channels, count), out(channels, count), zeros(channels, count);
                        for (int ch = 0; ch < channels; ++ch)
                            for (int f = 0; f < count; ++f) {
                                out.data[ch][f] = 7.0f;
                                zeros.data[ch][f] = static_cast<float>(ch * 100 + f + 1);
                            }
                        if (at >= 0)
                            in.data[(at + count) % channels][at] = others[at % 3];
                        Channels& target = inPlace ? in : out;
                        const Channels before = target;
                        const bool copied =
                            kernel->copyIfSilent(in.in(), target.out(), zeros.in(), channels, count);
                        ASSERT_EQ(copied, at < 0 && count >= 8);
                        for (int ch = 0; ch < channels; ++ch)
                            for (int f = 0; f < count; ++f)
                                ASSERT_TRUE(sameBits(target.data[ch][f],
                                                     copied ? zeros.data[ch][f] : before.data[ch][f]))
                                    << "channel " << ch << " frame " << f;
                    }
}

// A streamed run's silence copy: block by block of 32 frames, up to the
// first block in which some channel holds anything but +0.0 (-0.0, the
// smallest denormal, a signal), or to the last whole block; with the
// outputs at every alignment (some take the stores past the caches), in
// place or not, and with the values of even and odd channels from their
// own tables.
TEST(DitherPaths, EveryKernelStreamsOnlyDigitalSilence)
{
    const float others[] = {-0.0f, floatOf(1u), 0.25f};
    const int frames = 200, shifts = 8;
    Lcg random(5);
    for (const DitherKernel* kernel : allKernels())
        for (int channels : {1, 2, 3})
            for (int shift = 0; shift < shifts; ++shift)
                for (bool inPlace : {false, true})
                    for (int trial = 0; trial < 30; ++trial) {
                        const int from = random.below(frames), to = from + random.below(frames - from + 1);
                        const int at =
                            to > from && random.below(4) != 0 ? from + random.below(to - from) : -1;
                        SCOPED_TRACE(testing::Message() << channels << " channels, frames " << from << " to "
                                                        << to << ", other at " << at << ", shifted " << shift
                                                        << (inPlace ? ", in place" : ""));
                        Channels in(channels, frames + shifts), out(channels, frames + shifts),
                            zeros(2, frames);
                        for (int f = 0; f < frames + shifts; ++f)
                            for (int ch = 0; ch < channels; ++ch)
                                out.data[ch][f] = 7.0f;
                        for (int f = 0; f < frames; ++f)
                            for (int parity = 0; parity < 2; ++parity)
                                zeros.data[parity][f] = static_cast<float>(parity * 1000 + f + 1);
                        if (at >= 0)
                            in.data[random.below(channels)][at + shift] = others[random.below(3)];
                        Channels& target = inPlace ? in : out;
                        const Channels before = target;
                        const std::vector<float*> inputs = in.at(shift), outputs = target.at(shift);
                        int end = from;
                        const int block = signal_scan::kBlock;
                        while (end + block <= to && !(at >= end && at < end + block))
                            end += block;
                        ASSERT_EQ(kernel->streamSilence(inputs.data(), outputs.data(), zeros.in(), channels,
                                                        from, to),
                                  end);
                        for (int ch = 0; ch < channels; ++ch)
                            for (int f = 0; f < frames + shifts; ++f) {
                                const int frame = f - shift;
                                ASSERT_TRUE(
                                    sameBits(target.data[ch][f], frame >= from && frame < end
                                                                     ? zeros.data[ch % 2][frame - from]
                                                                     : before.data[ch][f]))
                                    << "channel " << ch << " frame " << frame;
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
