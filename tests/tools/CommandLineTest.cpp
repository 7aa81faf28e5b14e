/*
 * Feeds argument lists to CommandLine::parse and checks the fields it fills or the ToolError it
 * throws. The accepted lists cover the spellings of the options and the three forms: a single
 * conversion, a batch into a folder, and the test signal. The refused lists are paired with a
 * piece of the message each must produce. Parsing is all that runs here, so the file names need
 * not exist.
 */
#include <gtest/gtest.h>

#include "tools/stipple/CommandLine.h"
#include "tools/stipple/ToolError.h"

namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, ReadsEveryOptionInBothSpellings)
{
    // Long options take their value after an equals sign or as the next argument, and both ways
    // are mixed here. The two plain names left over become input and output.
    CommandLine line = CommandLine::parse({"-b",
                                           "24",
                                           "--level=low",
                                           "-n",
                                           "on",
                                           "--program",
                                           "Low Auto",
                                           "--load-state",
                                           "s.fxp",
                                           "--save-program",
                                           "p.bin",
                                           "--save-bank=b.bin",
                                           "--block",
                                           "64-4096",
                                           "--accumulate",
                                           "--float",
                                           "-r",
                                           "-f",
                                           "-q",
                                           "--allow-nonfinite",
                                           "--allow-short",
                                           "-t",
                                           "FLAC",
                                           "in.wav",
                                           "out.flac"});
    EXPECT_EQ(line.form, CommandLine::Form::Single);
    EXPECT_EQ(line.inputs, Args{"in.wav"});
    EXPECT_EQ(line.output, "out.flac");
    EXPECT_EQ(line.wordBits, 24);
    EXPECT_EQ(line.lowLevel, true);
    EXPECT_EQ(line.nullGuard, true);
    EXPECT_EQ(line.program, "Low Auto");
    EXPECT_EQ(line.stateFile, "s.fxp");
    EXPECT_EQ(line.saveProgram, "p.bin");
    EXPECT_EQ(line.saveBank, "b.bin");
    // "64-4096" is split at the dash into the two bounds.
    EXPECT_EQ(line.blockMin, 64);
    EXPECT_EQ(line.blockMax, 4096);
    EXPECT_EQ(line.type, "FLAC");
    EXPECT_TRUE(line.accumulate && line.asFloat && line.report && line.force && line.quiet &&
                line.allowNonFinite && line.allowShort);
}

TEST(CommandLine, CombinesShortOptionsAndAttachedValuesAsGetoptDoes)
{
    // In "-qfb" "8" the last letter of the bundle takes the next argument as its value, while
    // "-rb20" has the value attached. The last case puts options between and after the file names,
    // so parsing must not stop at the first name.
    const struct {
        Args args;
        int bits;
        bool quiet, force, report;
    } cases[] = {
        {{"-qf", "-b24", "a.wav", "b.wav"}, 24, true, true, false},
        {{"-qfb", "8", "a.wav", "b.wav"}, 8, true, true, false},
        {{"-rb20", "a.wav", "b.wav"}, 20, false, false, true},
        {{"a.wav", "-b", "16", "b.wav", "-q"}, 16, true, false, false},
    };
    for (const auto& c : cases) {
        CommandLine line = CommandLine::parse(c.args);
        EXPECT_EQ(line.wordBits, c.bits) << c.args[0];
        EXPECT_EQ(line.quiet, c.quiet) << c.args[0];
        EXPECT_EQ(line.force, c.force) << c.args[0];
        EXPECT_EQ(line.report, c.report) << c.args[0];
        EXPECT_EQ(line.inputs, Args{"a.wav"});
        EXPECT_EQ(line.output, "b.wav");
    }
    // After "--" nothing is an option any more, so "-in.wav" is a file name. A lone "-" counts as
    // a name too.
    CommandLine ended = CommandLine::parse({"-q", "--", "-in.wav", "-"});
    EXPECT_EQ(ended.inputs, Args{"-in.wav"});
    EXPECT_EQ(ended.output, "-");
    EXPECT_TRUE(CommandLine::parse({"--version"}).version);
}

TEST(CommandLine, TellsTheFormsApart)
{
    // Without any file names the tool makes its test signal, with "out" as the default folder.
    CommandLine test = CommandLine::parse({});
    EXPECT_EQ(test.form, CommandLine::Form::TestSignal);
    EXPECT_EQ(test.folder, "out");
    // Options that were not given convert to false, so the caller can tell them from ones that
    // were set.
    EXPECT_FALSE(test.wordBits || test.lowLevel || test.nullGuard || test.program);
    EXPECT_EQ(test.blockMin, 512);
    EXPECT_EQ(CommandLine::parse({"--out-dir", "demo"}).folder, "demo");
    // A folder alone does not make a batch; that takes inputs as well.
    EXPECT_EQ(CommandLine::parse({"-o", "demo"}).form, CommandLine::Form::TestSignal);

    // -o may stand among the inputs: "c.aiff" after it still joins the list, in the order given.
    CommandLine batch = CommandLine::parse({"-j3", "a.wav", "b.flac", "-o", "done", "c.aiff"});
    EXPECT_EQ(batch.form, CommandLine::Form::Batch);
    EXPECT_EQ(batch.inputs, (Args{"a.wav", "b.flac", "c.aiff"}));
    EXPECT_EQ(batch.folder, "done");
    EXPECT_EQ(batch.jobs, 3);
    // With -o both names are inputs; without it the second would be the output.
    EXPECT_EQ(CommandLine::parse({"a.wav", "b.wav", "-o", "done"}).form, CommandLine::Form::Batch);
}

TEST(CommandLine, RefusesWithOneLineNamingTheProblem)
{
    // Each case breaks one rule. A value is missing at the end of a plain option or of a bundle
    // ("-qb"); block bounds are zero, reversed (600-500) or too large (65537); an unknown letter
    // inside "-qx" is named alone, as "-x". The later cases are made of valid options that do not
    // fit together, such as a report, which needs a named output to put its files beside, with "-"
    // as the output.
    const struct {
        Args args;
        const char* says;
    } cases[] = {
        {{"--bits", "12"}, "choose 8, 16, 20 or 24"},
        {{"--bits", "16x"}, "not a whole number"},
        {{"-b"}, "needs a value"},
        {{"-qb"}, "needs a value"},
        {{"--level", "loud"}, "neither normal nor low"},
        {{"--nullguard", "yes"}, "neither off nor on"},
        {{"--block", "0"}, "MIN-MAX"},
        {{"--block", "600-500"}, "MIN-MAX"},
        {{"--block", "65537"}, "MIN-MAX"},
        {{"--block", "-"}, "not a whole number"},
        {{"-j", "0"}, "not a count"},
        {{"--type", "mp3"}, "choose wav, aiff or flac"},
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"-x"}, "unknown option -x"},
        {{"-qx"}, "unknown option -x"},
        {{"--force=yes"}, "takes no value"},
        {{"in.wav"}, "expected an input and an output"},
        {{"a.wav", "b.wav", "c.wav"}, "expected an input and an output"},
        {{"--out-dir", "d", "in.wav", "out.wav"}, "--out-dir is the test signal's folder"},
        {{"--out-dir", "d", "-o", "e"}, "give one of them"},
        {{"-o", "d", "-", "b.wav"}, "standard input (-) needs the form INPUT OUTPUT"},
        {{"-o", "d", "--save-bank", "b.bank", "a.wav"}, "--save-bank"},
        {{"-r", "in.wav", "-"}, "--report writes its files beside OUTPUT"},
    };
    for (const auto& c : cases) {
        try {
            CommandLine::parse(c.args);
            // Reached only if parse did not throw. It records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.args[0];
        } catch (const ToolError& error) {
            std::string message = error.what();
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            // The message must fit on one line.
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

} // namespace
