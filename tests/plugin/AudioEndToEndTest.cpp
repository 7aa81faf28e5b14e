// The audio calls as a host makes them through the record, held against the
// dither engine run alone: overwriting and accumulating, rebuilds of the
// processor, the channel configuration, and host habits that must not
// change the sound.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/DitherParameters.h"
#include "dsp/NoiseDither.h"
#include "support/HostAnswers.h"
#include "support/OpenEffect.h"
#include "tools/testhost/Stereo.h"

namespace {

// Music-like input with a long silent stretch in the middle, so that the
// silence gate has something to do when it is on.
Stereo testSignal(std::size_t frames)
{
    Stereo signal(frames);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> level(-0.8f, 0.8f);
    for (std::size_t i = 0; i < frames; ++i) {
        const bool silent = i >= frames / 4 && i < frames / 4 + 12000;
        signal.left[i] = silent ? 0.0f : level(random);
        signal.right[i] = silent ? 0.0f : level(random) * 0.5f;
    }
    return signal;
}

// The engine alone, set as the effect sets it for its program.
struct EngineSettings {
    std::int32_t nullGuard = 0;
    std::int32_t mode = 0;
    std::int32_t bits = 16;
};

class Engine {
  public:
    explicit Engine(EngineSettings settings = {}) : dither(2, 2048) { apply(settings); }
    void apply(EngineSettings settings)
    {
        dither.setNullGuard(settings.nullGuard);
        dither.setMode(settings.mode);
        dither.setWordLength(settings.bits);
    }
    // Runs frames of the signal from offset on and answers the output.
    Stereo run(Stereo& input, std::size_t offset, std::size_t frames)
    {
        Stereo output(frames);
        dither.process(input.channels(offset), output.channels(), static_cast<std::int32_t>(frames));
        return output;
    }

  private:
    NoiseDither dither;
};

class AudioThroughTheRecord : public OpenEffect {
  protected:
    // One overwriting call over frames of the input from offset on.
    Stereo overwrite(EffectRecord* effect, Stereo& input, std::size_t offset, std::size_t frames)
    {
        Stereo output(frames, 9.0f);
        TestHost::processOverwriting(effect, input.channels(offset), output.channels(),
                                     static_cast<std::int32_t>(frames));
        return output;
    }
    Stereo overwrite(Stereo& input, std::size_t offset, std::size_t frames)
    {
        return overwrite(record, input, offset, frames);
    }
    void activate() { dispatch(EffectOpcode::ActiveChange, 0, 1); }
};

TEST_F(AudioThroughTheRecord, AnOverwritingCallEqualsTheEngineRunAlone)
{
    Stereo input = testSignal(5000);
    Engine engine;
    EXPECT_TRUE(overwrite(input, 0, 5000) == engine.run(input, 0, 5000)); // blocks of 2048, 2048, 904
}

TEST_F(AudioThroughTheRecord, AnAccumulatingCallAddsToTheOutputs)
{
    Stereo input = testSignal(3000);
    Stereo output(1000);
    for (std::size_t i = 0; i < 1000; ++i) {
        output.left[i] = 0.001f * static_cast<float>(i);
        output.right[i] = -0.25f;
    }
    const Stereo before = output;
    TestHost::processAccumulating(record, input.channels(), output.channels(), 1000);

    Engine engine;
    const Stereo dithered = engine.run(input, 0, 1000);
    for (std::size_t i = 0; i < 1000; ++i) {
        ASSERT_EQ(output.left[i], dithered.left[i] + before.left[i]) << i;
        ASSERT_EQ(output.right[i], dithered.right[i] + before.right[i]) << i;
    }
}

// A processor starts its noise from the beginning: where the output restarts
// the engine's sequence, the effect built a new processor.
TEST_F(AudioThroughTheRecord, ACallLongerThanTheBlockSizeRebuildsInsideTheCall)
{
    Stereo input = testSignal(20000);
    overwrite(input, 0, 100);
    Stereo output(4096);
    TestHost::processAccumulating(record, input.channels(100), output.channels(), 4096);
    Engine fresh;
    EXPECT_TRUE(output == fresh.run(input, 100, 4096)) << "the long call did not start a new processor";
    EXPECT_TRUE(overwrite(input, 4196, 500) == fresh.run(input, 4196, 500)) << "the next call rebuilt again";

    // The processor was built for a block size that activate has not seen
    // yet: activating builds once more.
    activate();
    Engine again;
    EXPECT_TRUE(overwrite(input, 0, 700) == again.run(input, 0, 700));
}

TEST_F(AudioThroughTheRecord, ActivateRebuildsOnlyWhenSomethingChanged)
{
    Stereo input = testSignal(20000);
    enum class Change { Nothing, Rate48000, Block512, Arrangement };
    struct Step {
        Change change;
        bool rebuilds;
    };
    std::int32_t arrangement[10] = {0, 2};
    const auto apply = [&](Change change) {
        switch (change) {
        case Change::Nothing:
            break;
        case Change::Rate48000:
            dispatch(EffectOpcode::SampleRateChange, 0, 0, nullptr, 48000.0f);
            break;
        case Change::Block512:
            dispatch(EffectOpcode::BlockSizeChange, 0, 512);
            break;
        case Change::Arrangement:
            EXPECT_EQ(dispatch(EffectOpcode::ArrangementChange, 0,
                               reinterpret_cast<std::intptr_t>(arrangement), arrangement),
                      1);
            break;
        }
    };
    // The second rate change repeats the current rate: nothing changes.
    const Step steps[] = {{Change::Nothing, false},   {Change::Nothing, false}, {Change::Rate48000, true},
                          {Change::Rate48000, false}, {Change::Block512, true}, {Change::Arrangement, true},
                          {Change::Nothing, false}};
    Engine engine;
    std::size_t at = 0;
    for (const Step& step : steps) {
        apply(step.change);
        activate();
        if (step.rebuilds) {
            engine = Engine();
        }
        EXPECT_TRUE(overwrite(input, at, 300) == engine.run(input, at, 300)) << "step at frame " << at;
        at += 300;
    }
}

TEST_F(AudioThroughTheRecord, ActivateAsksTheHostAboutFourPins)
{
    host.clearRequests();
    activate();
    const std::vector<HostRequest> asked = host.requestsWith(HostOpcode::PinConnectionQuery);
    ASSERT_EQ(asked.size(), 4u);
    const std::int32_t pins[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}}; // (pin, 0 input / 1 output)
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(asked[i].record, record);
        EXPECT_EQ(asked[i].index, pins[i][0]);
        EXPECT_EQ(asked[i].value, pins[i][1]);
        EXPECT_EQ(asked[i].ptr, nullptr);
    }
    EXPECT_EQ(host.requests().size(), 4u); // and nothing else

    host.clearRequests();
    Stereo input = testSignal(100);
    overwrite(input, 0, 100);
    TestHost::setParameter(record, ParamNullGuard, 1.0f);
    dispatch(EffectOpcode::ProgramSelect, 0, 1);
    void* data = nullptr;
    dispatch(EffectOpcode::ChunkExport, 0, 0, &data);
    EXPECT_TRUE(host.requests().empty()) << "audio, parameters and programs ask the host nothing";
}

TEST_F(AudioThroughTheRecord, OneActiveInputCopiesOutputZeroToOutputOne)
{
    // A host whose second input pin is not connected.
    host.answerWith([](const HostRequest& request) { return answerWithPins(request, 1, false); });
    activate();
    Stereo input = testSignal(3000);
    const Stereo output = overwrite(input, 0, 3000);
    EXPECT_EQ(output.left, output.right);
    EXPECT_NE(output.left, input.left); // dithered, not passed through
}

TEST_F(AudioThroughTheRecord, ACallWithoutFramesChangesNothing)
{
    Stereo input = testSignal(10);
    for (std::int32_t frames : {0, -5}) {
        Stereo output(10, 0.5f);
        TestHost::processOverwriting(record, input.channels(), output.channels(), frames);
        TestHost::processAccumulating(record, input.channels(), output.channels(), frames);
        EXPECT_TRUE(output == Stereo(10, 0.5f)) << frames;
    }
    Engine engine; // and the noise did not move
    EXPECT_TRUE(overwrite(input, 0, 10) == engine.run(input, 0, 10));
}

TEST_F(AudioThroughTheRecord, ParameterChangesReachTheEngineAtTheNextCall)
{
    Stereo input = testSignal(30000);
    Engine engine;
    std::size_t at = 0;
    struct Change {
        std::int32_t index;
        float value;
        EngineSettings settings;
    };
    const Change changes[] = {{2, 0.0f, {0, 0, 8}},  {1, 1.0f, {0, 1, 8}},  {2, 0.66f, {0, 1, 20}},
                              {0, 1.0f, {1, 1, 20}}, {2, 1.0f, {1, 1, 24}}, {1, 0.0f, {1, 0, 24}}};
    for (const Change& c : changes) {
        TestHost::setParameter(record, c.index, c.value);
        engine.apply(c.settings);
        EXPECT_TRUE(overwrite(input, at, 1000) == engine.run(input, at, 1000)) << c.index << " " << c.value;
        at += 1000;
    }
    dispatch(EffectOpcode::ProgramSelect, 0, 1); // "Low": gate off, low level, 16 bits
    engine.apply({0, 1, 16});
    EXPECT_TRUE(overwrite(input, at, 1000) == engine.run(input, at, 1000));
}

// Whichever way a value arrives (typed, from the host, in a chunk), the
// engine plays what the value text reads: a typed value is snapped to its
// step, and values beyond the range play as the nearest end of it.
TEST_F(AudioThroughTheRecord, ValuesFromEveryRouteReachTheEngineAsTheirTextsRead)
{
    enum class Route { Typed, Host, Chunk };
    struct Case {
        Route route;
        std::int32_t index;
        const char* typed; // Typed
        float value;       // Host: normalised; Chunk: the program's value for the parameter
        const char* text;
        EngineSettings settings;
    };
    const Case cases[] = {
        {Route::Typed, 0, "0.7", 0, "on", {1, 0, 16}}, // on, and the gate is on
        {Route::Typed, 2, "0,5", 0, "16 bit", {1, 0, 16}},
        {Route::Typed, 2, "2.5", 0, "24 bit", {1, 0, 24}},
        {Route::Typed, 2, "2.49", 0, "20 bit", {1, 0, 20}},
        {Route::Typed, 1, "0.9", 0, "on", {1, 1, 20}},
        {Route::Typed, 0, "0.4", 0, "off", {0, 1, 20}},
        {Route::Host, 2, nullptr, 1.5f, "24 bit", {0, 1, 24}},
        {Route::Host, 2, nullptr, 0.1f, "8 bit", {0, 1, 8}},
        {Route::Host, 2, nullptr, 1.2f, "24 bit", {0, 1, 24}},
        {Route::Host, 2, nullptr, -2.0f, "8 bit", {0, 1, 8}},
        {Route::Host, 0, nullptr, -1.0f, "off", {0, 1, 8}},
        {Route::Host, 1, nullptr, -3.0f, "off", {0, 0, 8}},
        {Route::Host, 1, nullptr, 4.0f, "on", {0, 1, 8}},
        {Route::Chunk, 2, nullptr, 2.0f, "24 bit", {0, 1, 24}},
        {Route::Chunk, 2, nullptr, -0.4f, "8 bit", {0, 1, 8}},
        {Route::Chunk, 0, nullptr, -1.0f, "off", {0, 1, 8}},
        {Route::Chunk, 0, nullptr, 3.0f, "on", {1, 1, 8}},
    };
    Stereo silence(13000);
    Engine engine;
    std::size_t at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "parameter " << c.index << " "
                                        << (c.typed != nullptr ? c.typed : std::to_string(c.value)));
        if (c.route == Route::Typed) {
            char text[16];
            std::strcpy(text, c.typed);
            EXPECT_EQ(dispatch(EffectOpcode::ParameterTextEntry, c.index, 0, text), 1);
        } else if (c.route == Route::Host) {
            TestHost::setParameter(record, c.index, c.value);
        } else {
            // The program as it was, with one value replaced.
            void* data = nullptr;
            ASSERT_EQ(dispatch(EffectOpcode::ChunkExport, 1, 0, &data), 76);
            std::uint8_t chunk[76];
            std::memcpy(chunk, data, sizeof chunk);
            std::uint32_t word = 0;
            std::memcpy(&word, &c.value, sizeof word);
            for (int b = 0; b < 4; ++b)
                chunk[4 * c.index + b] = static_cast<std::uint8_t>(word >> (24 - 8 * b));
            dispatch(EffectOpcode::ChunkImport, 1, sizeof chunk, chunk);
        }
        char shown[16] = {};
        dispatch(EffectOpcode::ParameterTextQuery, c.index, 0, shown);
        EXPECT_STREQ(shown, c.text);
        engine.apply(c.settings);
        // Longer than the gate's hold, in calls no longer than the block.
        for (std::size_t done = 0; done < silence.left.size(); done += 1000, at += 1000) {
            EXPECT_TRUE(overwrite(silence, done, 1000) == engine.run(silence, done, 1000))
                << "at frame " << at;
        }
    }
}

// However a host cuts the stream into calls, the sound is that of one call.
TEST_F(AudioThroughTheRecord, AnySequenceOfCallSizesSoundsLikeOneCall)
{
    constexpr std::size_t kTotal = 30000;
    Stereo input = testSignal(kTotal);
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> upToBlock(1, 1024);
    const std::vector<std::size_t> primes = {2, 3, 5, 7, 11, 13, 509, 1021, 17, 1019};

    for (bool accumulate : {false, true}) {
        SCOPED_TRACE(accumulate ? "accumulating" : "overwriting");
        const auto call = [accumulate](EffectRecord* effect, float** in, float** out, std::size_t frames) {
            if (accumulate)
                TestHost::processAccumulating(effect, in, out, static_cast<std::int32_t>(frames));
            else
                TestHost::processOverwriting(effect, in, out, static_cast<std::int32_t>(frames));
        };
        EffectRecord* split = host.open();
        EffectRecord* whole = host.open();
        ASSERT_NE(split, nullptr);
        ASSERT_NE(whole, nullptr);
        for (EffectRecord* effect : {split, whole})
            TestHost::dispatch(effect, EffectOpcode::ProgramSelect, 0, 2); // gate on, so silence matters

        Stereo pieces(kTotal, 0.125f);
        std::size_t at = 0;
        for (std::size_t n = 0; at < kTotal; ++n) {
            const std::size_t wanted = n < 20 ? 1 : n < 30 ? primes[n - 20] : upToBlock(random);
            const std::size_t frames = std::min(wanted, kTotal - at);
            call(split, input.channels(at), pieces.channels(at), frames);
            at += frames;
        }
        Stereo one(kTotal, 0.125f);
        call(whole, input.channels(), one.channels(), kTotal);
        EXPECT_TRUE(pieces == one);
        EXPECT_EQ(host.close(split), 1);
        EXPECT_EQ(host.close(whole), 1);
    }
}

} // namespace
