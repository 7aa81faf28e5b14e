/*
 * Checks how OutputFormat::forFile turns a path, a word length and a float flag into a libsndfile
 * format and a PCM word length. Rows of a table go through one parameterised test, while a second
 * test holds the paths and settings that must throw ToolError. The paths are only names here: the
 * tests create no sound files.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include "tools/stipple/OutputFormat.h"
#include "tools/stipple/ToolError.h"

namespace {

struct FormatCase {
    const char* path;
    int bits;
    bool asFloat;
    int format;
    // 0 for float files, which have no PCM word. A request for 20 bits expects 24, the word that
    // holds it.
    int pcmBits;
};

class OutputFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(OutputFormats, FollowTheExtensionAndTheWordLength)
{
    const FormatCase& c = GetParam();
    OutputFormat format = OutputFormat::forFile(c.path, c.bits, c.asFloat);
    EXPECT_EQ(format.sndfileFormat, c.format);
    EXPECT_EQ(format.pcmBits, c.pcmBits);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OutputFormats,
    ::testing::Values(FormatCase{"a.wav", 8, false, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8},
                      FormatCase{"a.wav", 16, false, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16},
                      FormatCase{"dir.x/a.WAV", 20, false, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 24},
                      FormatCase{"a.wav", 24, false, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 24},
                      FormatCase{"a.wav", 16, true, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0},
                      FormatCase{"a.aif", 8, false, SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 8},
                      FormatCase{"a.aiff", 16, true, SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 0},
                      FormatCase{"a.flac", 8, false, SF_FORMAT_FLAC | SF_FORMAT_PCM_S8, 8},
                      FormatCase{"a.flac", 20, false, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 24}));

TEST(OutputFormat, RefusesWhatItCannotWrite)
{
    // The last extension of the last path part decides: the dot in dir.wav/a belongs to a folder,
    // and .wav.txt ends in txt.
    for (const char* path : {"a.mp3", "a", "dir.wav/a", "a.", ".wav.txt"})
        EXPECT_THROW(OutputFormat::forFile(path, 16, false), ToolError) << path;
    EXPECT_THROW(OutputFormat::forFile("a.flac", 24, true), ToolError);
}

} // namespace
