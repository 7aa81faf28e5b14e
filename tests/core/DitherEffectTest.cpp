#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "EffectProbe.h"
#include "core/ChunkLayout.h"
#include "tools/testhost/Stereo.h"

namespace {

class DitherEffectTest : public ::testing::Test {
  protected:
    // An overwriting call over a steady 0.25 into cleared outputs.
    Stereo process(std::int32_t frames)
    {
        Stereo in(static_cast<std::size_t>(std::max(frames, 1)), 0.25f);
        Stereo out(static_cast<std::size_t>(std::max(frames, 1)), 0.0f);
        effect->processOverwriting(in.channels(), out.channels(), frames);
        return out;
    }

    // A new processor starts its noise from the beginning, so after a call
    // of a few frames the noise position tells whether activate replaced it.
    bool activateRebuilds()
    {
        process(3);
        effect->activate();
        return effect->currentProcessor()->dither().position() == 0;
    }

    std::unique_ptr<EffectProbe> effect{openProbe()};
};

TEST_F(DitherEffectTest, AfterInitializeTheFirstProcessorIsBuilt)
{
    EXPECT_EQ(effect->record.effectId, 0x4B4F5256);
#ifdef _WIN32
    EXPECT_EQ(effect->record.flags, 0x039); // the editor is attached
#else
    EXPECT_EQ(effect->record.flags, 0x038); // no windows, no editor
#endif
    EXPECT_EQ(effect->currentProgram(), 0);
    ASSERT_TRUE(effect->ready());
    EXPECT_EQ(effect->currentProcessor()->sampleRate(), 44100.0);
    // Every value is flagged for the first audio call, which takes them all.
    EXPECT_EQ(effect->parameterSet().pendingChanges(), 3);
    process(16);
    EXPECT_EQ(effect->parameterSet().pendingChanges(), 0);
    EXPECT_EQ(effect->currentProcessor()->dither().wordLength(), 16);
}

TEST_F(DitherEffectTest, VendorCategoryAndClose)
{
    char text[16];
    std::memset(text, '#', sizeof text);
    EXPECT_TRUE(effect->writeVendorString(text));
    EXPECT_STREQ(text, "Varnholt");
    EXPECT_FALSE(effect->writeVendorString(nullptr));
    EXPECT_EQ(effect->pluginCategory(), 4);
    effect->onClose(); // does nothing: the effect still works
    process(8);
    effect->forwardInfoLines("a", "b", "c"); // reaches the editor where there is one
}

TEST_F(DitherEffectTest, ALongCallRebuildsAndTheNextActivateRebuildsAgain)
{
    process(4096);
    EXPECT_EQ(effect->blockSize(), 4096);
    EXPECT_TRUE(activateRebuilds());
    EXPECT_FALSE(activateRebuilds());
}

TEST_F(DitherEffectTest, SampleRateAndBlockSizeTakeEffectAtTheNextActivate)
{
    effect->applySampleRate(44100.0f); // the current rate changes nothing
    EXPECT_FALSE(activateRebuilds());

    effect->applySampleRate(48000.0f);
    EXPECT_EQ(effect->sampleRate(), 48000.0f);
    EXPECT_EQ(effect->currentProcessor()->sampleRate(), 44100.0); // until the next activate
    effect->activate();
    EXPECT_EQ(effect->currentProcessor()->sampleRate(), 48000.0);
    EXPECT_EQ(effect->parameterSet().pendingChanges(), 3); // all handed to the new processor again
    EXPECT_FALSE(activateRebuilds());

    effect->applyBlockSize(256);
    EXPECT_TRUE(activateRebuilds());
    EXPECT_FALSE(activateRebuilds());
}

// A rate that is not a number, or beyond a 32-bit integer, reaches the
// processor as 0 Hz; the processor only stores it and audio goes on.
TEST_F(DitherEffectTest, ARateThatIsNoWholeNumberOfHertzBuildsFor0Hz)
{
    for (float rate : {std::nanf(""), 1.0e20f, -1.0e20f}) {
        effect->applySampleRate(rate);
        effect->activate();
        ASSERT_TRUE(effect->ready()) << rate;
        EXPECT_EQ(effect->currentProcessor()->sampleRate(), 0.0) << rate;
        process(64);
    }
}

TEST_F(DitherEffectTest, ANegativeBlockSizeStillBuildsAProcessor)
{
    effect->applyBlockSize(-5);
    effect->activate();
    ASSERT_TRUE(effect->ready());
    Stereo in(64, 0.25f), out(64, 0.0f);
    effect->processAccumulating(in.channels(), out.channels(), 64); // rebuilds for 64 frames
    EXPECT_EQ(effect->blockSize(), 64);
    EXPECT_NE(out.left[63], 0.0f);
}

// The channels a processor is built for show in what an overwriting call
// writes: none leaves the outputs alone, one input is dithered into output 0
// and copied to output 1, two are dithered apart (each channel of a pair
// reads its own noise).
void expectChannels(const Stereo& out, std::int32_t active)
{
    const bool leftDithered = out.left.front() != 0.0f;
    const bool rightDithered = out.right.front() != 0.0f;
    EXPECT_EQ(leftDithered, active > 0);
    EXPECT_EQ(rightDithered, active > 0);
    EXPECT_EQ(out.left == out.right, active < 2);
}

TEST_F(DitherEffectTest, ArrangementSetsTheChannelsAndForcesARebuild)
{
    struct Case {
        std::int32_t channels;
        std::int32_t active; // kept within the record's two outputs
    };
    for (Case c : {Case{1, 1}, Case{2, 2}, Case{8, 2}, Case{-3, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.channels);
        std::int32_t output[4] = {0, c.channels, 0, 0};
        std::int32_t input[4] = {0, 99, 0, 0}; // not read
        EXPECT_TRUE(effect->applySpeakerArrangement(input, output));
        // Longer than the block: rebuilt inside the call with the
        // arrangement's counts.
        expectChannels(process(2048), c.active);
        EXPECT_TRUE(activateRebuilds()); // asked for, and the pins are counted again
        expectChannels(process(2048), 2);
        effect->applyBlockSize(1024);
        effect->activate();
    }
    EXPECT_FALSE(effect->applySpeakerArrangement(nullptr, nullptr));
    EXPECT_FALSE(activateRebuilds());
}

TEST_F(DitherEffectTest, AProgramLoadRaisesTheLoadingDepthOnlyWhileItRuns)
{
    process(8);
    effect->selectProgram(1);
    EXPECT_EQ(effect->parameterSet().loadingDepth(), 0);
    EXPECT_GT(effect->parameterSet().pendingChanges(), 0);

    // While a load runs, an audio call leaves the flagged values alone.
    effect->parameterSet().beginLoading();
    process(8);
    EXPECT_EQ(effect->currentProcessor()->dither().gain(), 1.0f);
    effect->parameterSet().endLoading();
    process(8);
    EXPECT_EQ(effect->currentProcessor()->dither().gain(), 0.5f); // "Low"
    EXPECT_EQ(effect->parameterSet().pendingChanges(), 0);

    effect->selectProgram(4); // outside the programs: nothing
    effect->selectProgram(-1);
    EXPECT_EQ(effect->currentProgram(), 1);
}

// The opcodes may already stop null pointers; the operations check too.
TEST_F(DitherEffectTest, NullPointersChangeNothing)
{
    effect->renameProgram(nullptr);
    effect->writeProgramName(nullptr);
    for (std::int32_t i = 0; i < 3; ++i) {
        effect->writeParameterUnit(i, nullptr);
        effect->writeParameterText(i, nullptr);
        effect->writeParameterName(i, nullptr);
        EXPECT_TRUE(effect->parameterFromText(i, nullptr));
    }
    EXPECT_EQ(effect->exportChunk(nullptr, true), 0);
    EXPECT_EQ(effect->importChunk(nullptr, kProgramChunkSize, true), 0);
    EXPECT_EQ(effect->importChunk(nullptr, kBankChunkSize, false), 0);
    char name[64] = {};
    effect->writeProgramName(name);
    EXPECT_STREQ(name, "Default");
    EXPECT_FLOAT_EQ(effect->getParameterValue(2), 1.0f / 3.0f);
}

TEST_F(DitherEffectTest, NullBuffersWriteNothing)
{
    effect->processOverwriting(nullptr, nullptr, 64);
    effect->processAccumulating(nullptr, nullptr, 64);
    EXPECT_FALSE(effect->isBusy());
}

// Destruction waits for an audio call that is still running on another
// thread: the call's last sample is written before the effect is gone. The
// call is long, but a thread may still finish it before this one sees it
// running; such a try proves nothing and is made again.
TEST(DitherEffectDestruction, WaitsForARunningAudioCall)
{
    constexpr std::int32_t kFrames = 1 << 21;
    Stereo in(kFrames, 0.25f), out(kFrames, 0.0f);
    bool caught = false;
    for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
        EffectProbe* effect = openProbe();
        effect->applyBlockSize(kFrames);
        effect->activate();
        out.left.back() = out.right.back() = 0.0f;
        std::atomic<bool> returned{false};
        std::thread audio([&] {
            effect->processOverwriting(in.channels(), out.channels(), kFrames);
            returned.store(true, std::memory_order_release);
        });
        while (!effect->isBusy() && !returned.load(std::memory_order_acquire)) {
            std::this_thread::yield();
        }
        caught = !returned.load(std::memory_order_acquire);
        if (caught) {
            delete effect; // while the call runs
            EXPECT_NE(out.left.back(), 0.0f);
            EXPECT_NE(out.right.back(), 0.0f);
            audio.join();
        } else {
            audio.join();
            delete effect;
        }
    }
    EXPECT_TRUE(caught) << "no try found the audio call still running";
}

} // namespace
