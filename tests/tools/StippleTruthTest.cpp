// What the tool reports is what it wrote: short inputs, samples that are
// not numbers, clipping, names from chunks, counts.
#include <cmath>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sndfile.h>

#include "ToolFiles.h"
#include "ToolRun.h"
#include "host/EffectVersion.h"

namespace {

using StippleTruth = ToolFolder;

// Makes a stereo sine with a peak of 0.001, about 33 steps at 16 bits and far from clipping. The
// phase advances with each sample, not each frame, so the right channel runs 0.01 radian ahead of
// the left.
Sound quietSound(std::size_t frames)
{
    Sound sound;
    sound.samples.resize(2 * frames);
    for (std::size_t i = 0; i < sound.samples.size(); ++i)
        sound.samples[i] = static_cast<float>(0.001 * std::sin(0.01 * static_cast<double>(i)));
    return sound;
}

TEST_F(StippleTruth, AnInputCutShortIsAnErrorUnlessAccepted)
{
    const struct {
        const char* name;
        int format;
    } files[] = {
        {"short.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"short.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
        {"short.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        writeSound(path(file.name), file.format, quietSound(20000));
        // The header stands at the front and survives the cut, so it still promises 20000 frames.
        // In the WAV these take 80000 bytes, of which about half remain.
        std::filesystem::resize_file(path(file.name), std::filesystem::file_size(path(file.name)) / 2);
        const std::vector<std::string> before = entries();
        ToolRun refused = runStipple({path(file.name), path("out.wav")});
        EXPECT_EQ(refused.exitCode, 1);
        // The text stops before the number of frames found, which differs between the formats.
        EXPECT_NE(refused.err.find("cut short: its header gives 20000 frames, the data ends after "),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(entries(), before);

        ToolRun accepted = runStipple({"--allow-short", path(file.name), path("out.wav")});
        ASSERT_EQ(accepted.exitCode, 0) << accepted.err;
        EXPECT_NE(accepted.out.find(" of the 20000 frames its header gives)"), std::string::npos)
            << accepted.out;
        // Without this the next format's run would meet an existing out.wav, and its refusal would
        // be the wrong one.
        std::filesystem::remove(path("out.wav"));
    }
}

// Supplies a file with three samples that are not finite, spread over both channels. The tests
// expect messages that count frames from 0 and channels from 1.
class NonFiniteInput : public ToolFolder {
  protected:
    void SetUp() override
    {
        ToolFolder::SetUp();
        Sound sound = quietSound(5000);
        // Index 2 * 10 + 1 is the second sample of frame 10, reported as "frame 10 (channel 2)".
        // The infinities follow at frame 20 in the first channel and frame 4000 in the second.
        sound.samples[2 * 10 + 1] = std::numeric_limits<float>::quiet_NaN();
        sound.samples[2 * 20] = std::numeric_limits<float>::infinity();
        sound.samples[2 * 4000 + 1] = -std::numeric_limits<float>::infinity();
        // The file must be float, as integer PCM has no code for NaN or infinity.
        writeSound(path("odd.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, sound);
    }
};

TEST_F(NonFiniteInput, PcmOutputHoldsZeroThereAndSaysSo)
{
    ToolRun run = runStipple({"--report", path("odd.wav"), path("out.wav")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(
        run.out.find("3 input samples NaN or infinite, the first at frame 10 (channel 2); written as 0"),
        std::string::npos)
        << run.out;
    // A figure spoilt by such a sample would print as "nan" or "inf". The search is
    // case-sensitive, so the "NaN" of the message does not match, and the blank after "inf" keeps
    // "infinite" from matching.
    EXPECT_EQ(run.out.find("nan"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("inf "), std::string::npos) << run.out;
    Sound out = readSound(path("out.wav"));
    // Exactly zero is asked for, so no dither noise may remain on these samples.
    EXPECT_EQ(out.samples[2 * 10 + 1], 0.0f);
    EXPECT_EQ(out.samples[2 * 20], 0.0f);
    EXPECT_EQ(out.samples[2 * 4000 + 1], 0.0f);
    EXPECT_NE(fileText(path("out-report.txt")).find("3 input samples NaN or infinite"), std::string::npos);
}

// Float output can hold such values, so the tool refuses by default and its message has to name
// the option that lets them through.
TEST_F(NonFiniteInput, FloatOutputRefusesThemUnlessAllowed)
{
    const std::vector<std::string> before = entries();
    ToolRun refused = runStipple({"--float", path("odd.wav"), path("out.wav")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("frame 10 (channel 2) is NaN or infinite"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--allow-nonfinite"), std::string::npos) << refused.err;
    EXPECT_EQ(entries(), before);

    ToolRun allowed = runStipple({"--float", "--allow-nonfinite", path("odd.wav"), path("out.wav")});
    ASSERT_EQ(allowed.exitCode, 0) << allowed.err;
    EXPECT_NE(allowed.out.find("written as they are"), std::string::npos) << allowed.out;
    // NaN is unequal even to itself, so an equality check could not confirm it.
    EXPECT_TRUE(std::isnan(readSound(path("out.wav")).samples[2 * 10 + 1]));
}

TEST_F(StippleTruth, TheReportOfAClippedFileShowsTheClipping)
{
    Sound loud = quietSound(8000);
    // Of 16000 samples every 50th is raised, which gives the 320 clipped samples expected below.
    // The step is even, so all of them fall in the left channel.
    for (std::size_t i = 0; i < loud.samples.size(); i += 50)
        loud.samples[i] = 1.25f;
    writeSound(path("loud.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, loud);
    ToolRun pcm = runStipple({"--report", path("loud.wav"), path("pcm.wav")});
    ASSERT_EQ(pcm.exitCode, 0) << pcm.err;
    EXPECT_NE(pcm.out.find("clipped         320 samples"), std::string::npos) << pcm.out;
    // A quarter of full scale lost on each clipped sample: 8192 steps at 16 bits.
    std::string text = fileText(path("pcm-report.txt"));
    // The label is five characters long, hence the + 5 below. The check for npos must come first:
    // npos + 5 wraps round to 4, and the number would be read from the wrong place.
    std::string::size_type peak = text.find("peak ");
    ASSERT_NE(peak, std::string::npos) << text;
    EXPECT_GT(std::stod(text.substr(peak + 5)), 8000.0) << text;

    ToolRun asFloat = runStipple({"--report", "--float", path("loud.wav"), path("float.wav")});
    ASSERT_EQ(asFloat.exitCode, 0) << asFloat.err;
    peak = asFloat.out.find("peak ");
    // Float holds 1.25 as it is, so nothing is lost to clipping and the peak error stays within a
    // few steps.
    EXPECT_LT(std::stod(asFloat.out.substr(peak + 5)), 10.0) << asFloat.out;
}

TEST_F(StippleTruth, SummaryNamesTheSettingsUsedAndCountsInEnglish)
{
    Sound one;
    // One stereo frame in which just the second sample exceeds full scale: both the frame count
    // and the clipped count are 1, the case where a plural would be wrong.
    one.samples = {0.5f, 1.5f};
    writeSound(path("one.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, one);
    // The program's name is expected only while the settings match it. 24 bits departs from "Low"
    // and drops the name, while "--level low" repeats what the program already sets and keeps it.
    // A null saysNot means there is no text to exclude.
    const struct {
        std::vector<std::string> options;
        const char* says;
        const char* saysNot;
    } cases[] = {
        {{"--program", "low"}, "16 bit, low level, NullGuard off (program \"Low\")\n", nullptr},
        {{"--program", "low", "--bits", "24"}, "24 bit, low level, NullGuard off\n", "(program"},
        {{"--program", "low", "--level", "low"}, "(program \"Low\")", nullptr},
        {{"--report"}, "dithered        1 frame\n", "1 frames"},
        {{}, "clipped         1 sample\n", "1 samples"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.options;
        // The rows share one output name, so every run after the first needs --force.
        args.insert(args.end(), {"--force", path("one.wav"), path("out.wav")});
        ToolRun run = runStipple(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        if (c.saysNot) {
            EXPECT_EQ(run.out.find(c.saysNot), std::string::npos) << run.out;
        }
    }
}

TEST_F(StippleTruth, NamesFromAChunkArePrintedWithControlCharactersEscaped)
{
    writeSound(path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, quietSound(1000));
    ASSERT_EQ(runStipple({"--save-program", path("p.chunk"), path("in.wav"), path("first.wav")}).exitCode, 0);
    std::vector<unsigned char> chunk = fileBytes(path("p.chunk"));
    // The edits below write at fixed offsets, so the chunk's size is settled first.
    ASSERT_EQ(chunk.size(), 76u);
    const std::string name = "Evil\x1b[2J\r\n";
    // Bytes 0 to 11 stay as the tool wrote them, so the chunk still loads. The rest is cleared
    // before the ten characters of the name go to bytes 12 to 21, which leaves zeros after it.
    std::fill(chunk.begin() + 12, chunk.end(), 0);
    std::copy(name.begin(), name.end(), chunk.begin() + 12);
    writeBytes(path("evil.chunk"), chunk);
    ToolRun run = runStipple({"--load-state", path("evil.chunk"), path("in.wav"), path("out.wav")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Each control character becomes \x and two upper-case hex digits: escape is 1B, carriage
    // return 0D, line feed 0A. The printable "[2J" stays.
    EXPECT_NE(run.out.find("(program \"Evil\\x1B[2J\\x0D\\x0A\")"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);

    // The refusal quotes two names, the one asked for on the command line and the one loaded from
    // the chunk, and both must be escaped.
    ToolRun refused = runStipple(
        {"--load-state", path("evil.chunk"), "--program", "Nope\x07", path("in.wav"), path("other.wav")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("\"Nope\\x07\""), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("\"Evil\\x1B[2J\\x0D\\x0A\""), std::string::npos) << refused.err;
    EXPECT_EQ(refused.err.find('\x1b'), std::string::npos);
}

TEST_F(StippleTruth, LibraryMessagesBecomeTheToolsOwnWords)
{
    writeSound(path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, quietSound(1000));
    std::vector<unsigned char> bytes = fileBytes(path("in.wav"));
    // The RIFF header takes 12 bytes and the fmt chunk's own header 8, so offset 20 is the low
    // byte of the format tag. The rest of the file still describes PCM.
    bytes[20] = 0x55; // an MPEG format tag where PCM stood
    writeBytes(path("mpeg.wav"), bytes);
    ToolRun run = runStipple({path("mpeg.wav"), path("out.wav")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("mpeg.wav: damaged or in a form stipple cannot read"), std::string::npos)
        << run.err;
    EXPECT_EQ(runStipple({"--version"}).out, std::string("stipple ") + kEffectVersionText + "\n");
}

} // namespace
