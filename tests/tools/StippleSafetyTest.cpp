// No run writes over what it reads, nor one output over another, however
// the paths are spelled, with --force or without; and it says so without
// suggesting --force.
#include <filesystem>
#include <fstream>
#include <sndfile.h>
#include <unistd.h>

#include "ToolFiles.h"
#include "ToolRun.h"

namespace {

// Gives each test one input under several names, and a state file made by a real run. That run
// also leaves first.wav in the folder.
class StippleSafety : public ToolFolder {
  protected:
    void SetUp() override
    {
        ToolFolder::SetUp();
        Sound sound;
        sound.samples.assign(2 * 3000, 0.01f);
        writeSound(path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, sound);
        // The folder must exist for "sub/../in.wav" to resolve to the input.
        std::filesystem::create_directory(path("sub"));
        // A relative link target is looked up from the link's own folder, so the bare name reaches
        // the in.wav beside it.
        ASSERT_EQ(symlink("in.wav", path("soft.wav").c_str()), 0);
        // A hard link is an equal second name for the same file. Resolving paths does not reveal
        // it; comparing device and inode does.
        ASSERT_EQ(link(path("in.wav").c_str(), path("hard.wav").c_str()), 0);
        ASSERT_EQ(
            runStipple({"--save-program", path("state.chunk"), path("in.wav"), path("first.wav")}).exitCode,
            0);
    }
};

TEST_F(StippleSafety, RefusesAnOutputThatIsAnInputOrAnotherOutput)
{
    // An empty message marks a run that must succeed. In the other rows it is a piece of the
    // expected refusal.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"in.wav", "sub/../in.wav"}, "is the input"},
        {{"in.wav", "soft.wav"}, "is the input"},
        {{"in.wav", "hard.wav"}, "is the input"},
        {{"soft.wav", "in.wav"}, "is the input"},
        {{"--report", "in.wav", "in.wav"}, "is the input"},
        {{"--save-program", "in.wav", "in.wav", "out.wav"}, "is the input"},
        {{"--load-state", "state.chunk", "--save-bank", "sub/../state.chunk", "in.wav", "out.wav"},
         "is the state file loaded"},
        {{"--save-program", "p.chunk", "--save-bank", "./p.chunk", "in.wav", "out.wav"},
         "both the program chunk and the bank chunk"},
        {{"--report", "--save-program", "out-report.txt", "in.wav", "out.wav"},
         "both the report and the program chunk"},
        {{"--report", "in.wav", "first-spectrum.png.wav"}, ""}, // a name that merely looks alike is fine
    };
    // The whole table runs without --force first and then with it, since the option must not lift
    // these refusals.
    for (bool force : {false, true}) {
        for (const auto& c : cases) {
            // The folder is listed anew for each row, because the accepted row leaves its report
            // files behind. A listing made once before the loops would fail the refusals of the
            // second pass.
            const std::vector<std::string> before = entries();
            const std::vector<unsigned char> input = fileBytes(path("in.wav"));
            const std::vector<unsigned char> state = fileBytes(path("state.chunk"));
            std::vector<std::string> args;
            if (force)
                args.push_back("--force");
            for (const std::string& arg : c.args)
                args.push_back(arg.find('.') != std::string::npos ? path(arg) : arg);
            ToolRun run = runStipple(args);
            if (*c.says == '\0') {
                EXPECT_EQ(run.exitCode, 0) << run.err;
                std::filesystem::remove(path("first-spectrum.png.wav"));
                continue;
            }
            EXPECT_EQ(run.exitCode, 1) << c.says;
            EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
            // Suggesting --force would mislead here, as the same command is refused with it too.
            EXPECT_EQ(run.err.find("--force"), std::string::npos) << run.err;
            EXPECT_EQ(entries(), before) << c.says;
            // An overwritten input keeps its name, so the listing alone would miss it; hence the
            // comparison of bytes.
            EXPECT_EQ(fileBytes(path("in.wav")), input) << c.says;
            EXPECT_EQ(fileBytes(path("state.chunk")), state) << c.says;
        }
    }
}

TEST_F(StippleSafety, ForceReplacesTheTargetEntryAndKeepsItsPermissionBits)
{
    std::ofstream(path("taken.wav")) << "someone's file\n";
    // 0604 is an unlikely mode for a new file: the common umask 022 gives 0644, and a private
    // temporary file has 0600. Finding it afterwards shows that it came from the replaced file.
    ASSERT_EQ(chmod(path("taken.wav").c_str(), 0604), 0);
    ASSERT_EQ(runStipple({"--force", path("in.wav"), path("taken.wav")}).exitCode, 0);
    EXPECT_EQ(soundFormat(path("taken.wav")), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    struct stat status;
    ASSERT_EQ(stat(path("taken.wav").c_str(), &status), 0);
    // st_mode also holds the file type; the mask leaves the permission, set-id and sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0604u);
}

} // namespace
