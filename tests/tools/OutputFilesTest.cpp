// The files of a run appear whole and all together, or not at all.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "ToolFiles.h"
#include "tools/stipple/OutputFiles.h"
#include "tools/stipple/ToolError.h"

namespace {

using OutputFilesTest = ToolFolder;

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

// The mask 07777 keeps the set-id and sticky bits besides the permissions, so a stray one would
// show. A file that cannot be examined gives 0.
mode_t modeOf(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The steps of a lone file in the order they are needed: the content is finished before the file
// is installed under its target name, and settle comes last.
void commitOne(AtomicFile& file, const std::string& content)
{
    file.write(content.data(), content.size());
    file.finish();
    file.install();
    file.settle();
}

TEST_F(OutputFilesTest, AppearsOnlyOnCommitWithUsualPermissions)
{
    {
        AtomicFile file(path("out.txt"), false);
        file.write("whole", 5);
        EXPECT_EQ(entries().size(), 1u); // the temporary file, under another name
        EXPECT_NE(entries()[0], "out.txt");
        file.finish();
        file.install();
        file.settle();
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"out.txt"});
    EXPECT_EQ(fileText(path("out.txt")), "whole");
    // Reading the umask means setting it, so it is restored straight away.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(modeOf(path("out.txt")), 0666 & ~mask);
}

TEST_F(OutputFilesTest, LeavesNothingWhenNotCommitted)
{
    {
        AtomicFile file(path("out.txt"), false);
        file.write("half", 4);
    }
    EXPECT_TRUE(entries().empty());
}

TEST_F(OutputFilesTest, ReplacesOnlyWhenAllowedAndKeepsThePermissionBits)
{
    writeText(path("out.txt"), "old");
    // 0640 differs from what a new file gets under the common umask 022, which is 0644, so the
    // check below shows that the bits come from the old file.
    ASSERT_EQ(chmod(path("out.txt").c_str(), 0640), 0);
    EXPECT_THROW(AtomicFile(path("out.txt"), false), ToolError);

    AtomicFile file(path("out.txt"), true);
    commitOne(file, "new");
    EXPECT_EQ(fileText(path("out.txt")), "new");
    EXPECT_EQ(modeOf(path("out.txt")), 0640u);
    // Neither the temporary file nor a copy of the old one may remain.
    EXPECT_EQ(entries(), std::vector<std::string>{"out.txt"});
}

TEST_F(OutputFilesTest, ATargetNameAtTheSystemsLimitWorks)
{
    // The target name uses all 255 bytes, so a temporary name made by adding to it would be too
    // long.
    const std::string longName = std::string(251, 'n') + ".wav"; // 255 bytes, the usual limit
    AtomicFile file(path(longName), false);
    commitOne(file, "long");
    EXPECT_EQ(fileText(path(longName)), "long");
}

TEST_F(OutputFilesTest, KeepsAnIdenticalFileWithoutForceAndRefusesADifferentOne)
{
    writeText(path("same.txt"), "same");
    // The third argument permits an existing target as long as the content turns out the same;
    // with false alone the constructor throws, as tested above.
    AtomicFile same(path("same.txt"), false, true);
    same.write("same", 4);
    same.finish();
    // Asked after finish, when the content is complete.
    EXPECT_TRUE(same.unchanged());
    same.install();
    // The file object is still alive here, so the temporary file must be gone by now and not just
    // after destruction.
    EXPECT_EQ(entries(), std::vector<std::string>{"same.txt"});

    writeText(path("other.txt"), "theirs");
    OutputFiles files(false);
    // Adding succeeds although the target exists, because a difference can be known only once the
    // content is written.
    AtomicFile& other = files.add(path("other.txt"), "test signal", true);
    other.write("mine", 4);
    EXPECT_THROW(files.commitAll(), ToolError);
    EXPECT_EQ(fileText(path("other.txt")), "theirs");
}

// The second of two files fails to go in place; the first must come back out.
TEST_F(OutputFilesTest, CommitsAllOrNothing)
{
    // spoil runs after all content is written and just before the commit, so the failure strikes
    // while the files go in place. With replace set, an old file must also be restored; without
    // it, only the new file has to be withdrawn.
    const struct {
        const char* what;
        bool replace;
        void (*spoil)(const AtomicFile& second);
    } cases[] = {
        {"the second target appeared meanwhile", false,
         [](const AtomicFile& second) { writeText(second.target(), "theirs"); }},
        {"the second temporary file vanished", true,
         [](const AtomicFile& second) { unlink(second.temporaryPath().c_str()); }},
        {"the second target's folder vanished", true,
         [](const AtomicFile& second) {
             // rmdir removes only an empty folder, so the temporary file beside the target has to
             // go first.
             unlink(second.temporaryPath().c_str());
             rmdir(folderOf(second.target()).c_str());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string folder = path("case");
        ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
        ASSERT_EQ(mkdir((folder + "/sub").c_str(), 0777), 0);
        writeText(folder + "/first.txt", "old first");
        // The replacing cases put the second file in its own folder, which can then vanish without
        // touching the other two.
        const std::string secondPath = folder + (c.replace ? "/sub/second.txt" : "/second.txt");
        {
            OutputFiles files(c.replace);
            // first.txt already exists, so without replace it cannot be added; the pointer stays
            // null and the write loop skips it.
            AtomicFile* first = c.replace ? &files.add(folder + "/first.txt", "audio output") : nullptr;
            AtomicFile& fresh = files.add(folder + "/fresh.txt", "report");
            AtomicFile& second = files.add(secondPath, "plot");
            for (AtomicFile* file : {first, &fresh, &second})
                if (file)
                    file->write("new", 3);
            c.spoil(second);
            EXPECT_THROW(files.commitAll(), ToolError);
        }
        EXPECT_EQ(fileText(folder + "/first.txt"), "old first");
        EXPECT_NE(access((folder + "/fresh.txt").c_str(), F_OK), 0) << "a new file stayed";
        std::vector<std::string> left = entriesOf(folder);
        std::vector<std::string> expected = {"first.txt"};
        // Without replace the folder keeps the foreign second.txt and the unused sub. With replace
        // sub remains only if the case did not delete it.
        if (!c.replace)
            expected.insert(expected.end(), {"second.txt", "sub"});
        else if (access((folder + "/sub").c_str(), F_OK) == 0)
            expected.push_back("sub");
        EXPECT_EQ(left, expected);
        // Each case makes the same folder again, and mkdir would fail if it were still there.
        std::filesystem::remove_all(folder);
    }
}

TEST_F(OutputFilesTest, RefusesAnOutputThatIsAnInputOrAnotherOutput)
{
    writeText(path("in.wav"), "input");
    ASSERT_EQ(mkdir(path("sub").c_str(), 0777), 0);
    // A relative link target is resolved from the link's own folder, so the plain name is enough.
    ASSERT_EQ(symlink("in.wav", path("soft.wav").c_str()), 0);
    // A hard link is an equal name for the same file, so no comparison of paths could reveal it;
    // the file's identity must be compared.
    ASSERT_EQ(link(path("in.wav").c_str(), path("hard.wav").c_str()), 0);
    for (const std::string& spelling :
         {path("in.wav"), path("sub/../in.wav"), path("./soft.wav"), path("hard.wav")}) {
        // Replacing is allowed, so the refusal cannot come merely from the target's existence.
        OutputFiles files(true);
        files.protect(FileIdentity::ofPath(path("in.wav")), "the input");
        EXPECT_THROW(files.add(spelling, "audio output"), ToolError) << spelling;
    }
    OutputFiles files(true);
    files.add(path("out.wav"), "audio output");
    // No out.wav is in place yet, so the two spellings must be matched without an existing target
    // to compare.
    EXPECT_THROW(files.add(path("sub/../out.wav"), "report"), ToolError);
    EXPECT_EQ(fileText(path("in.wav")), "input");
}

} // namespace
