// The whole command on small files: what it writes must be exactly what the
// effect produced, however the tool plays host.
#include <cmath>
#include <sndfile.h>

#include "ToolFiles.h"
#include "ToolRun.h"
#include "dsp/SilenceGate.h"

namespace {

// A std::size_t copy, so that bounds such as 2 * kHold have the type of the sample indices they
// are compared with.
constexpr std::size_t kHold = kHoldFrames;

// A quiet two-tone signal with a little noise, a few steps tall at 16 bits.
Sound quietSignal(int channels, std::size_t frames)
{
    // The seed is fixed, so equal arguments give equal samples. Channel 0 carries 440 Hz and
    // channel 1 550 Hz, which makes swapped channels show up as a difference.
    Sound sound;
    sound.channels = channels;
    sound.samples.resize(frames * channels);
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            // Unsigned arithmetic wraps modulo 2^32, as this generator needs. The low 8 bits are
            // dropped because they are its least random; the other 24, divided by 2^24 and less
            // 0.5, give noise of at most 0.000005 either way.
            noise = noise * 1664525u + 1013904223u;
            double t = static_cast<double>(i) / sound.sampleRate;
            sound.samples[i * channels + c] =
                static_cast<float>(0.001 * std::sin(2 * 3.14159265 * (440.0 + 110.0 * c) * t) +
                                   1e-5 * ((noise >> 8) / 16777216.0 - 0.5));
        }
    return sound;
}

class StippleFiles : public ToolFolder {
  protected:
    // Writes the input, and answers it as the tool will read it.
    Sound makeInput(const std::string& name, int format, const Sound& sound)
    {
        // Reading the file back matters for PCM formats, which round the samples. An expected
        // result worked out from the unrounded signal could differ from the tool's.
        writeSound(path(name), format, sound);
        return readSound(path(name));
    }

    // Compares with no tolerance. The sizes are checked before any indexing, and a failed ASSERT
    // leaves only this function, at the first difference, while the calling test goes on.
    void expectSameSamples(const Sound& actual, const Sound& expected)
    {
        ASSERT_EQ(actual.channels, expected.channels);
        ASSERT_EQ(actual.sampleRate, expected.sampleRate);
        ASSERT_EQ(actual.samples.size(), expected.samples.size());
        for (std::size_t i = 0; i < actual.samples.size(); ++i)
            ASSERT_EQ(actual.samples[i], expected.samples[i]) << "sample " << i;
    }
};

struct RoundTrip {
    const char* output;
    std::vector<std::string> options;
    // The effect's parameter for the word length. The four lengths lie evenly on 0 to 1: 8 bits is
    // 0, 16 is 1/3, 20 is 2/3 and 24 is 1. The --float row keeps 1/3, so its float file holds
    // 16-bit steps.
    float quant;
    int format;
};

class StippleRoundTrips : public StippleFiles, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(StippleRoundTrips, FileHoldsExactlyTheStepsTheEffectProduced)
{
    const RoundTrip& trip = GetParam();
    // The input has 24 bits in every case, so the output's word length comes from the options or
    // the default and not from the input.
    Sound input = makeInput("in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, quietSignal(2, 20000));
    std::vector<std::string> args = trip.options;
    args.insert(args.end(), {path("in.wav"), path(trip.output)});
    ToolRun run = runStipple(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(soundFormat(path(trip.output)), trip.format);
    // The expected samples come from running the effect on the same input directly, so any sample
    // the tool drops, shifts or rounds once more makes the test fail.
    expectSameSamples(readSound(path(trip.output)), effectOutput(input, {0.0f, 0.0f, trip.quant}));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, StippleRoundTrips,
    ::testing::Values(RoundTrip{"out.wav", {}, 1.0f / 3.0f, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                      RoundTrip{"out.flac", {}, 1.0f / 3.0f, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                      RoundTrip{"out.aiff", {}, 1.0f / 3.0f, SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
                      RoundTrip{"out.wav", {"--bits", "8"}, 0.0f, SF_FORMAT_WAV | SF_FORMAT_PCM_U8},
                      RoundTrip{"out.flac", {"--bits", "8"}, 0.0f, SF_FORMAT_FLAC | SF_FORMAT_PCM_S8},
                      RoundTrip{"out.flac", {"--bits", "20"}, 2.0f / 3.0f, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
                      RoundTrip{"out.wav", {"--bits", "24"}, 1.0f, SF_FORMAT_WAV | SF_FORMAT_PCM_24},
                      RoundTrip{"out.wav", {"--float"}, 1.0f / 3.0f, SF_FORMAT_WAV | SF_FORMAT_FLOAT}));

TEST_F(StippleFiles, MonoFilesStayMonoAndUseTheEffectsMonoPath)
{
    Sound input = makeInput("in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, quietSignal(1, 9000));
    // The 1.0 in the second place matches --level low in the tool's arguments. One expected result
    // serves both rounds, since accumulating must give the same samples as overwriting.
    Sound expected = effectOutput(input, {0.0f, 1.0f, 1.0f / 3.0f});
    for (bool accumulate : {false, true}) {
        std::string name = accumulate ? "accumulating.wav" : "overwriting.wav";
        std::vector<std::string> args = {"--level", "low", path("in.flac"), path(name)};
        // The option is added behind the two paths, so this round also needs the tool to accept
        // options after file names.
        if (accumulate)
            args.push_back("--accumulate");
        ToolRun run = runStipple(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        expectSameSamples(readSound(path(name)), expected);
    }
}

TEST_F(StippleFiles, HostCallSizesAndTheAccumulatingPathChangeNothing)
{
    makeInput("in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, quietSignal(2, 150000));
    // The reference: a run with neither --block nor --accumulate. Every hosting below must give
    // the same file, byte for byte.
    ASSERT_EQ(runStipple({path("in.wav"), path("plain.wav")}).exitCode, 0);
    // --block takes one size or a range. The values go from single frames to blocks of thousands,
    // and the last entry joins a range with the accumulating path.
    const std::vector<std::string> hostings[] = {
        {"--block", "1-700"},     {"--block", "1"}, {"--block", "4096"},
        {"--block", "3000-5000"}, {"--accumulate"}, {"--accumulate", "--block", "17-2500"},
    };
    for (const auto& hosting : hostings) {
        std::vector<std::string> args = hosting;
        // Each round writes other.wav again, which the tool refuses without --force from the
        // second round on.
        args.insert(args.end(), {"--force", path("in.wav"), path("other.wav")});
        ToolRun run = runStipple(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(fileBytes(path("other.wav")), fileBytes(path("plain.wav")))
            << hosting[0] << " " << hosting.back();
    }
}

TEST_F(StippleFiles, NullGuardTurnsSilenceIntoExactZerosAfterElevenThousandFrames)
{
    Sound silence;
    silence.samples.assign(2 * 30000, 0.0f);
    makeInput("silence.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, silence);

    ASSERT_EQ(runStipple({"--nullguard", "on", path("silence.wav"), path("gated.wav")}).exitCode, 0);
    Sound gated = readSound(path("gated.wav"));
    int ditheredNonZero = 0;
    // Samples are interleaved, so the hold of 11000 frames covers 22000 samples. More than half of
    // them must be non-zero, which shows that the gate has not closed early.
    for (std::size_t i = 0; i < 2 * kHold; ++i)
        ditheredNonZero += gated.samples[i] != 0.0f;
    EXPECT_GT(ditheredNonZero, kHoldFrames); // the first 11000 frames carry dither
    for (std::size_t i = 2 * kHold; i < gated.samples.size(); ++i)
        ASSERT_EQ(gated.samples[i], 0.0f) << "frame " << i / 2;

    // The same silence without the gate: of the 38000 samples after the hold, more than 10000 must
    // carry dither. This shows that the zeros above come from the gate and not from the input.
    ASSERT_EQ(runStipple({"--nullguard", "off", path("silence.wav"), path("ungated.wav")}).exitCode, 0);
    Sound ungated = readSound(path("ungated.wav"));
    int tailNonZero = 0;
    for (std::size_t i = 2 * kHold; i < ungated.samples.size(); ++i)
        tailNonZero += ungated.samples[i] != 0.0f;
    EXPECT_GT(tailNonZero, 10000);
}

TEST_F(StippleFiles, SavedStateReproducesTheSettingsInAnotherRun)
{
    makeInput("in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, quietSignal(2, 30000));
    // All three settings differ from the defaults of 16 bit, normal level and NullGuard off, so a
    // state that failed to restore one of them would show.
    ToolRun first = runStipple({"--bits", "24", "--level", "low", "--nullguard", "on", "--save-program",
                                path("state.program"), "--save-bank", path("state.bank"), path("in.wav"),
                                path("first.wav")});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(fileBytes(path("state.program")).size(), 76u);
    EXPECT_EQ(fileBytes(path("state.bank")).size(), 304u);

    for (const char* state : {"state.program", "state.bank"}) {
        // No setting is given here, so the summary and the equal bytes can only come from the
        // loaded state. The name becomes, for example, state.program.wav, whose last extension
        // still asks for WAV.
        ToolRun again =
            runStipple({"--load-state", path(state), path("in.wav"), path(std::string(state) + ".wav")});
        ASSERT_EQ(again.exitCode, 0) << again.err;
        EXPECT_NE(again.out.find("24 bit, low level, NullGuard on"), std::string::npos) << again.out;
        EXPECT_EQ(fileBytes(path(std::string(state) + ".wav")), fileBytes(path("first.wav"))) << state;
    }

    // An option given beside the state wins over it.
    ToolRun overridden =
        runStipple({"--load-state", path("state.program"), "--bits", "16", path("in.wav"), path("16.wav")});
    ASSERT_EQ(overridden.exitCode, 0) << overridden.err;
    // Only the word length is overridden; the low level and NullGuard still come from the state.
    EXPECT_NE(overridden.out.find("16 bit, low level, NullGuard on"), std::string::npos) << overridden.out;
    EXPECT_EQ(soundFormat(path("16.wav")), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

TEST_F(StippleFiles, ProgramsAreChosenByTheirNames)
{
    makeInput("in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, quietSignal(2, 1000));
    // Names match whatever their case: "low" and "LOW AUTO" are found, and the summary prints the
    // program's own spelling.
    const struct {
        const char* name;
        const char* settings;
    } programs[] = {
        {"Default", "16 bit, normal level, NullGuard off (program \"Default\")"},
        {"low", "16 bit, low level, NullGuard off (program \"Low\")"},
        {"Normal Auto", "16 bit, normal level, NullGuard on (program \"Normal Auto\")"},
        {"LOW AUTO", "16 bit, low level, NullGuard on (program \"Low Auto\")"},
    };
    for (const auto& program : programs) {
        ToolRun run = runStipple({"--force", "--program", program.name, path("in.wav"), path("out.wav")});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find(program.settings), std::string::npos) << run.out;
    }
}

TEST_F(StippleFiles, ClipsAndCountsWhatTheWordCannotHold)
{
    Sound loud;
    loud.samples.assign(2 * 1000, 0.0f);
    // Samples 20 and 21 are the left and right of frame 10. At 16 bits 1.5 is 49152 steps, beyond
    // the word at both ends; the rest is silence and must add nothing to the count.
    loud.samples[20] = 1.5f;
    loud.samples[21] = -1.5f;
    makeInput("loud.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, loud);
    ToolRun run = runStipple({path("loud.wav"), path("out.wav")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("clipped         2 samples"), std::string::npos) << run.out;
    Sound out = readSound(path("out.wav"));
    // The two ends differ by one step: the top of the word is 32767/32768, the bottom exactly -1.
    EXPECT_EQ(out.samples[20], 32767.0f / 32768.0f);
    EXPECT_EQ(out.samples[21], -1.0f);
}

TEST_F(StippleFiles, RoundsWhatTheGatePassesBetweenTwoSteps)
{
    // A constant negative level counts as silence: after the hold the gate
    // passes it unreduced, and the tool rounds it to the nearest step.
    Sound offset;
    offset.samples.assign(2 * 20000, -0.3f);
    makeInput("offset.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, offset);
    ToolRun run = runStipple({"--nullguard", "on", path("offset.wav"), path("out.wav")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // 20000 frames less the hold of 11000 leave 9000, which is 18000 samples in two channels. Each
    // is -0.3 * 32768 = -9830.4 steps and is rounded to -9830.
    EXPECT_NE(run.out.find("off-step        18000 samples"), std::string::npos) << run.out;
    Sound out = readSound(path("out.wav"));
    EXPECT_EQ(out.samples.back(), std::nearbyint(-0.3f * 32768.0f) / 32768.0f);
}

} // namespace
