// The processor: block splitting and the overwriting and accumulating paths.
#include <gtest/gtest.h>

#include "DitherSignals.h"
#include "dsp/BlockProcessor.h"

namespace {

using dither_test::Lcg;
using dither_test::sameBits;

// The same seed gives the same samples. They are drawn channel by channel, so the channels differ
// from each other.
Channels randomChannels(int channels, int frames, std::uint32_t seed)
{
    Lcg random(seed);
    Channels c(channels, frames);
    for (auto& channel : c.data)
        for (float& x : channel)
            x = random.uniform(-0.5f, 0.5f);
    return c;
}

// The bounds come from a, so b must be at least as large. A failed ASSERT leaves only this helper,
// and the calling test goes on.
void expectSame(const Channels& a, const Channels& b)
{
    for (std::size_t ch = 0; ch < a.data.size(); ++ch)
        for (std::size_t i = 0; i < a.data[ch].size(); ++i)
            ASSERT_TRUE(sameBits(a.data[ch][i], b.data[ch][i])) << "channel " << ch << " frame " << i;
}

// Dither state must carry over from block to block and call to call: the processor's pieces are
// compared bit by bit with a single reference run over the whole length.
TEST(BlockProcessor, OverwritingEqualsOneEngineRunWhateverTheCallLengths)
{
    for (int guard : {0, 1}) {
        BlockProcessor processor(2, 44100.0, 2, 8192);
        processor.setGate(guard);
        NoiseDither engine = makeEngine(2, 16, 0, guard);
        // 5000 frames run as 2048, 2048 and 904; then awkward pieces.
        const int frames = 5000 + 1 + 2 + 6000 + 13000;
        const Channels in = randomChannels(2, frames, 3);
        Channels out(2, frames), expected(2, frames);
        engine.processReference(in.in(), expected.out(), frames);
        int done = 0;
        // The lengths add up to the 24003 frames above. The empty call in the middle must neither
        // write nor move the engine's position, or all later frames would differ.
        for (int length : {5000, 1, 0, 2, 6000, 13000}) {
            const std::vector<float*> from = const_cast<Channels&>(in).at(done);
            processor.process(from.data(), out.at(done).data(), length, false);
            done += length;
        }
        expectSame(out, expected);
        EXPECT_EQ(processor.dither().position(), engine.position());
    }
}

TEST(BlockProcessor, AccumulatingAddsTheDitheredInputToTheOutputs)
{
    // The result must not depend on the block size, whether the frames fit in one block, need
    // several, or the size is 0. The gated cases run 20000 frames because the gate needs 11000
    // silent frames after frame 8000 before it opens.
    struct Case {
        int guard;
        int blockSize;
        int frames;
    } cases[] = {{0, 5000, 5000}, {1, 20000, 20000}, {0, 512, 5000}, {1, 1000, 20000}, {0, 0, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gate " << c.guard << ", block size " << c.blockSize << ", "
                                        << c.frames << " frames");
        BlockProcessor processor(2, 48000.0, 2, c.blockSize);
        processor.setGate(c.guard);
        NoiseDither engine = makeEngine(2, 16, 0, c.guard);
        // Silence from frame 8000 on, so with the gate on it opens at 19000
        // and the input is added as it is.
        Channels in = randomChannels(2, c.frames, 8);
        for (auto& channel : in.data)
            for (int i = 8000; i < c.frames; ++i)
                channel[i] = 0.0f;
        Channels out = randomChannels(2, c.frames, 9);
        // process adds into out in place, so the earlier contents are saved first to form the
        // expected sum.
        const Channels previous = out;
        Channels dithered(2, c.frames);
        engine.processReference(in.in(), dithered.out(), c.frames);
        processor.process(in.in(), out.out(), c.frames, true);
        // The comparison is exact, so the processor must add the finished dithered sample to the
        // output in one step, with no extra rounding.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < c.frames; ++i)
                ASSERT_EQ(out.data[ch][i], dithered.data[ch][i] + previous.data[ch][i]) << ch << " " << i;
        // The last frame, 19999, lies past the gate's opening, so silent input adds exactly
        // nothing there.
        if (c.guard) {
            EXPECT_EQ(out.data[0][c.frames - 1], previous.data[0][c.frames - 1]);
        }
    }
}

TEST(BlockProcessor, ZeroFramesLeaveTheOutputsAlone)
{
    BlockProcessor processor(2, 44100.0, 2, 512);
    Channels in = randomChannels(2, 4, 1), out = randomChannels(2, 4, 2);
    const Channels before = out;
    // A negative count is treated like zero on both paths, and the position checked below stays at
    // 0.
    for (bool add : {false, true})
        for (int frames : {0, -3})
            processor.process(in.in(), out.out(), frames, add);
    expectSame(out, before);
    EXPECT_EQ(processor.dither().position(), 0);
    EXPECT_EQ(processor.latency(), 0);
    EXPECT_EQ(processor.sampleRate(), 44100.0);
}

TEST(BlockProcessor, ChannelsWithoutInputsOrOutputs)
{
    // One input, two outputs: the second channel reads the only input.
    {
        BlockProcessor processor(1, 44100.0, 2, 512);
        processor.setGate(0);
        processor.setLevel(0);
        processor.setWordLength(16);
        Channels in = randomChannels(2, 300, 4);
        // The reference engine reads two inputs, so the second is made a copy of the first to
        // stand for the shared input.
        in.data[1] = in.data[0];
        Channels out(2, 300), expected(2, 300);
        NoiseDither engine = makeEngine(2, 16, 0, 0);
        engine.processReference(in.in(), expected.out(), 300);
        processor.process(in.in(), out.out(), 300, false);
        expectSame(out, expected);
    }
    // No outputs: the engine dithers nothing and the accumulating path adds nothing.
    {
        // The processor is built for zero outputs, so buffers passed to it anyway must come back
        // unchanged.
        BlockProcessor processor(2, 44100.0, 0, 512);
        Channels in = randomChannels(2, 300, 5), out = randomChannels(2, 300, 6);
        const Channels before = out;
        processor.process(in.in(), out.out(), 300, true);
        expectSame(out, before);
    }
}

} // namespace
