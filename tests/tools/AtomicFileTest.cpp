/*
 * Checks that a file written through AtomicFile shows up under its target name only after commit,
 * and that no trace stays without it. Each test works in the folder of its fixture and looks at
 * the folder's entries and the file's text. The refusals are tried at both moments they can occur,
 * on construction and on commit.
 */
#include <fstream>
#include <sys/stat.h>

#include "ToolFiles.h"
#include "tools/stipple/AtomicFile.h"
#include "tools/stipple/ToolError.h"

namespace {

using AtomicFileTest = ToolFolder;

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

std::string text(const std::string& path)
{
    auto bytes = fileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(AtomicFileTest, AppearsOnlyOnCommitWithUsualPermissions)
{
    {
        AtomicFile file(path("out.txt"), false);
        file.write("whole", 5);
        EXPECT_EQ(entries().size(), 1u); // the temporary file, under another name
        EXPECT_NE(entries()[0], "out.txt");
        file.commit();
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"out.txt"});
    EXPECT_EQ(text(path("out.txt")), "whole");
    struct stat status;
    ASSERT_EQ(stat(path("out.txt").c_str(), &status), 0);
    // umask can be read only by setting it, so it is set to 0 and put back at once.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST_F(AtomicFileTest, LeavesNothingWhenNotCommitted)
{
    {
        // The inner block ends the file's life before the folder is listed; its destructor has to
        // remove the temporary file.
        AtomicFile file(path("out.txt"), false);
        file.write("half", 4);
    }
    EXPECT_TRUE(entries().empty());
}

TEST_F(AtomicFileTest, ReplacesAnExistingTargetOnlyWhenAllowed)
{
    writeText(path("out.txt"), "old");
    EXPECT_THROW(AtomicFile(path("out.txt"), false), ToolError);

    AtomicFile file(path("out.txt"), true);
    file.write("new", 3);
    file.commit();
    EXPECT_EQ(text(path("out.txt")), "new");
}

TEST_F(AtomicFileTest, RefusesATargetThatAppearedMeanwhile)
{
    // No target exists yet, so construction succeeds and only commit can notice the file written
    // below.
    AtomicFile file(path("out.txt"), false);
    file.write("mine", 4);
    writeText(path("out.txt"), "theirs");
    EXPECT_THROW(file.commit(), ToolError);
    EXPECT_EQ(text(path("out.txt")), "theirs");
}

TEST_F(AtomicFileTest, RefusesAFolderThatDoesNotExist)
{
    // Caught by hand, not with EXPECT_THROW, so that the message can be checked as well.
    try {
        AtomicFile file(path("missing/out.txt"), true);
        ADD_FAILURE() << "made a file in a missing folder";
    } catch (const ToolError& error) {
        EXPECT_NE(std::string(error.what()).find("cannot write"), std::string::npos) << error.what();
    }
}

} // namespace
