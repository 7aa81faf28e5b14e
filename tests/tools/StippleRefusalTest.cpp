// Every bad input gets one line on standard error, a non-zero exit, and
// leaves no file behind.
#include <filesystem>
#include <fstream>
#include <sndfile.h>

#include "ToolFiles.h"
#include "ToolRun.h"

namespace {

// Each test starts with a folder of inputs the table can name: one usable stereo WAV, several that
// must be refused, and a file and a folder standing where an output might go.
class StippleRefusals : public ToolFolder {
  protected:
    void SetUp() override
    {
        ToolFolder::SetUp();
        Sound stereo;
        // Sound counts interleaved samples, so 2 * 2000 values make 2000 stereo frames. The
        // three-channel sound needs its channel count changed as well, or its 6000 values would be
        // taken for 3000 stereo frames.
        stereo.samples.assign(2 * 2000, 0.01f);
        writeSound(path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, stereo);
        Sound surround;
        surround.channels = 3;
        surround.samples.assign(3 * 2000, 0.01f);
        writeSound(path("three.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, surround);
        writeSound(path("in.au"), SF_FORMAT_AU | SF_FORMAT_PCM_16, stereo);
        std::ofstream(path("text.wav")) << "not a sound file\n";
        std::ofstream(path("short.chunk")) << "too short for a state";
        std::ofstream(path("taken.wav")) << "someone's file\n";
        std::filesystem::create_directory(path("folder.wav"));
    }
};

TEST_F(StippleRefusals, SayWhatIsWrongAndWriteNothing)
{
    // Each row pairs a command line with a piece of the message it must bring. File names stand
    // without the folder, which is known only at run time.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"missing.wav", "out.wav"}, "missing.wav: No such file"},
        {{"folder.wav", "out.wav"}, "is a folder"},
        {{"text.wav", "out.wav"}, "text.wav"},
        {{"three.wav", "out.wav"}, "3 channels; stipple handles mono and stereo only"},
        {{"in.au", "out.wav"}, "unsupported format"},
        {{"in.wav", "out.mp3"}, "name it .wav, .aiff or .flac"},
        {{"--float", "in.wav", "out.flac"}, "FLAC cannot hold 32-bit float"},
        {{"in.wav", "taken.wav"}, "taken.wav exists; use --force"},
        {{"in.wav", "in.wav"}, "in.wav is the input"},
        {{"text.wav", "out.wav"}, "not a sound file that stipple reads"},
        {{"in.wav", "no/such/folder/out.wav"}, "cannot write"},
        {{"--bits", "12", "in.wav", "out.wav"}, "choose 8, 16, 20 or 24"},
        {{"--load-state", "short.chunk", "in.wav", "out.wav"}, "not a state chunk"},
        {{"--load-state", "missing.chunk", "in.wav", "out.wav"}, "missing.chunk"},
        {{"--program", "Loud", "in.wav", "out.wav"},
         "no program \"Loud\"; the programs are \"Default\", \"Low\""},
        {{"--report", "in.wav", "out.wav", "--save-program", "no/such/folder/p.chunk"}, "cannot write"},
        // The test signal's folder, made for this run, goes again.
        {{"--out-dir", "new.d", "--save-program", "no/such/folder/p.chunk"}, "cannot write"},
    };
    // One listing serves all rows, because no row may change the folder. A file left by one row
    // would therefore fail the rows after it too.
    const std::vector<std::string> before = entries();
    const std::vector<unsigned char> taken = fileBytes(path("taken.wav"));
    for (const auto& c : cases) {
        std::vector<std::string> args;
        // A dot marks a file name: "out.wav" gets the folder in front, while "--bits", "12" and
        // "Loud" pass as they are. A new row with a dot in an option's value would be changed by
        // this.
        for (const std::string& arg : c.args)
            args.push_back(arg.find('.') != std::string::npos ? path(arg) : arg);
        ToolRun run = runStipple(args);
        EXPECT_NE(run.exitCode, 0) << c.says;
        // rfind with position 0 can match only at the start, so this tests the prefix.
        EXPECT_EQ(run.err.rfind("stipple: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // The first newline must be the last character. Empty text would pass, as both sides
        // become npos, but the prefix check has already failed then.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "more than one line: " << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_EQ(entries(), before) << c.says;
    }
    // The listings compare names alone, so the contents of the existing file need a check of their
    // own.
    EXPECT_EQ(fileBytes(path("taken.wav")), taken);
}

TEST_F(StippleRefusals, ReplaceAnExistingOutputOnlyWithForce)
{
    ToolRun run = runStipple({"--force", path("in.wav"), path("taken.wav")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The old content was plain text, for which soundFormat gives 0, so this format shows that the
    // file was replaced.
    EXPECT_EQ(soundFormat(path("taken.wav")), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

} // namespace
