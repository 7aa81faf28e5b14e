// Several inputs into one folder, in parallel: one line per file, a
// summary, and an exit status that says whether all of them were written.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sndfile.h>

#include "ToolFiles.h"
#include "ToolRun.h"

namespace {

// Gives each test a folder with three good inputs of different containers and word lengths, and
// one .wav that holds only text.
class StippleBatch : public ToolFolder {
  protected:
    void SetUp() override
    {
        ToolFolder::SetUp();
        Sound sound;
        sound.samples.resize(2 * 6000);
        // A fixed pattern that repeats every 13 samples, so every run sees the same input. Its
        // peak is 0.002 * 12/13, about 60 steps at 16 bits.
        for (std::size_t i = 0; i < sound.samples.size(); ++i)
            sound.samples[i] = 0.002f * static_cast<float>((i * 7919) % 13) / 13.0f;
        writeSound(path("a.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_24, sound);
        writeSound(path("b.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_24, sound);
        writeSound(path("c.aiff"), SF_FORMAT_AIFF | SF_FORMAT_FLOAT, sound);
        std::ofstream(path("bad.wav")) << "not a sound file\n";
    }

    // Tests compare the whole listing, so a temporary file left behind fails them as surely as a
    // missing output.
    std::vector<std::string> inFolder(const std::string& name) const { return entriesOf(path(name)); }
};

std::size_t linesIn(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(StippleBatch, WritesEveryGoodFileBesideTheOthersAndSaysWhichFailed)
{
    ToolRun run = runStipple({"-j", "3", "--level", "low", path("a.wav"), path("bad.wav"), path("b.flac"),
                              path("c.aiff"), "-o", path("done")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(linesIn(run.out), 3u) << run.out;
    EXPECT_NE(run.out.find(path("a.wav") + " -> " + path("done") + "/a.wav: 6000 frames, 0 samples clipped"),
              std::string::npos)
        << run.out;
    // One line for bad.wav and one for the summary, which goes to standard error when a file has
    // failed and to standard output when none has.
    EXPECT_EQ(linesIn(run.err), 2u) << run.err;
    EXPECT_NE(run.err.find("stipple: " + path("bad.wav") + ": not a sound file"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("stipple: 4 files: 3 written, 1 failed\n"), std::string::npos) << run.err;
    EXPECT_EQ(inFolder("done"), (std::vector<std::string>{"a.wav", "b.flac", "c.aiff"}));

    // Each is what a run of its own makes.
    for (const char* name : {"a.wav", "b.flac", "c.aiff"}) {
        // The prefix goes in front so that the name keeps its extension, which chooses the
        // container. Equal bytes then show that running beside other files changed nothing in the
        // output.
        std::string alone = path(std::string("alone-") + name);
        ASSERT_EQ(runStipple({"--level", "low", path(name), alone}).exitCode, 0);
        EXPECT_EQ(fileBytes(path("done/") + name), fileBytes(alone)) << name;
    }
}

TEST_F(StippleBatch, AllWrittenMeansExitZeroAndTypeNamesTheContainer)
{
    // -rt joins two options: -r asks for the report and spectrum files listed below, and -t takes
    // flac as its value.
    ToolRun run = runStipple({"-rt", "flac", path("a.wav"), path("c.aiff"), "-o", path("flac")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_NE(run.out.find("2 files: 2 written, 0 failed\n"), std::string::npos) << run.out;
    EXPECT_EQ(inFolder("flac"), (std::vector<std::string>{"a-report.txt", "a-spectrum.png", "a.flac",
                                                          "c-report.txt", "c-spectrum.png", "c.flac"}));
    // The input has 24 bits, but without --bits the output has 16.
    EXPECT_EQ(soundFormat(path("flac/a.flac")), SF_FORMAT_FLAC | SF_FORMAT_PCM_16);

    // Again: every target exists, so every file fails, and nothing changes.
    const std::vector<unsigned char> before = fileBytes(path("flac/a.flac"));
    // Without --force an existing target is an error. The bytes saved above show that the first
    // output is left as it was.
    ToolRun again = runStipple({"-t", "flac", path("a.wav"), path("c.aiff"), "-o", path("flac")});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("2 files: 0 written, 2 failed"), std::string::npos) << again.err;
    EXPECT_EQ(fileBytes(path("flac/a.flac")), before);
}

TEST_F(StippleBatch, RefusesBeforeAnythingIsWrittenWhenTwoInputsShareAnOutput)
{
    std::filesystem::create_directory(path("sub"));
    // The same file name in another folder: both inputs would become done/a.wav. The clash is
    // between the first and third inputs, with a good one in between.
    std::filesystem::copy_file(path("a.wav"), path("sub/a.wav"));
    ToolRun run = runStipple({path("a.wav"), path("c.aiff"), path("sub/a.wav"), "-o", path("done")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("would both be written as"), std::string::npos) << run.err;
    // The refusal must come before any output, c.flac's or c.aiff's neighbours included, so not
    // even the new folder may remain.
    EXPECT_FALSE(std::filesystem::exists(path("done"))) << "the folder made for the run stayed";

    // An input in the folder itself would be its own output.
    ToolRun own = runStipple({path("a.wav"), path("c.aiff"), "-o", folder});
    EXPECT_EQ(own.exitCode, 1);
    EXPECT_NE(own.err.find("is the input"), std::string::npos) << own.err;
}

} // namespace
