#include <gtest/gtest.h>

#include "tools/stipple/CommandLine.h"
#include "tools/stipple/ToolError.h"

namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, ReadsEveryOptionInBothSpellings)
{
    CommandLine line = CommandLine::parse({"-b",           "24",
                                           "--level=low",  "-n",
                                           "on",           "--program",
                                           "Low Auto",     "--load-state",
                                           "s.fxp",        "--save-program",
                                           "p.bin",        "--save-bank=b.bin",
                                           "--block",      "64-4096",
                                           "--accumulate", "--float",
                                           "-r",           "-f",
                                           "-q",           "--out-dir",
                                           "demo",         "in.wav",
                                           "out.flac"});
    EXPECT_EQ(line.input, "in.wav");
    EXPECT_EQ(line.output, "out.flac");
    EXPECT_EQ(line.wordBits, 24);
    EXPECT_EQ(line.lowLevel, true);
    EXPECT_EQ(line.nullGuard, true);
    EXPECT_EQ(line.program, "Low Auto");
    EXPECT_EQ(line.stateFile, "s.fxp");
    EXPECT_EQ(line.saveProgram, "p.bin");
    EXPECT_EQ(line.saveBank, "b.bin");
    EXPECT_EQ(line.blockMin, 64);
    EXPECT_EQ(line.blockMax, 4096);
    EXPECT_TRUE(line.accumulate && line.asFloat && line.report && line.force && line.quiet);
    EXPECT_EQ(line.demoFolder, "demo");
}

TEST(CommandLine, LeavesUnsetChoicesToTheEffect)
{
    CommandLine line = CommandLine::parse({});
    EXPECT_FALSE(line.input || line.output || line.wordBits || line.lowLevel || line.nullGuard ||
                 line.program);
    EXPECT_EQ(line.blockMin, 512);
    EXPECT_EQ(line.blockMax, 512);

    line =
        CommandLine::parse({"--level", "normal", "--nullguard=off", "--block=1", "--", "-in.wav", "out.wav"});
    EXPECT_EQ(line.lowLevel, false);
    EXPECT_EQ(line.nullGuard, false);
    EXPECT_EQ(line.blockMin, 1);
    EXPECT_EQ(line.blockMax, 1);
    EXPECT_EQ(line.input, "-in.wav");
}

TEST(CommandLine, RefusesWithOneLineNamingTheProblem)
{
    const struct {
        Args args;
        const char* says;
    } cases[] = {
        {{"--bits", "12"}, "choose 8, 16, 20 or 24"},
        {{"--bits", "16x"}, "not a whole number"},
        {{"-b"}, "needs a value"},
        {{"--level", "loud"}, "neither normal nor low"},
        {{"--nullguard", "yes"}, "neither off nor on"},
        {{"--block", "0"}, "MIN-MAX"},
        {{"--block", "600-500"}, "MIN-MAX"},
        {{"--block", "65537"}, "MIN-MAX"},
        {{"--block", "-"}, "not a whole number"},
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"-x"}, "unknown option -x"},
        {{"--force=yes"}, "takes no value"},
        {{"in.wav"}, "expected an input and an output"},
        {{"a.wav", "b.wav", "c.wav"}, "expected an input and an output"},
    };
    for (const auto& c : cases) {
        try {
            CommandLine::parse(c.args);
            ADD_FAILURE() << "accepted " << c.args[0];
        } catch (const ToolError& error) {
            std::string message = error.what();
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

} // namespace
