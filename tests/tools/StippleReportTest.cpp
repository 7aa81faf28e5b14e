// The built-in test signal and the report: the files, the figures, the plot.
#include <sndfile.h>

#include "ToolFiles.h"
#include "ToolRun.h"

namespace {

using StippleReport = ToolFolder;

const std::vector<unsigned char> pngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The size is tested first, which keeps std::equal from reading past the end of a short file. A
// missing file gives no bytes and so counts as not a PNG.
bool isPng(const std::string& file)
{
    std::vector<unsigned char> bytes = fileBytes(file);
    return bytes.size() > 1000 && std::equal(pngSignature.begin(), pngSignature.end(), bytes.begin());
}

// Reads the number after the first occurrence of the label. std::stod skips leading blanks and
// stops at the first character that cannot belong to the number, so a unit may follow. A missing
// label records a failure and yields 0.0, which lets the caller's other checks still run.
double figureAfter(const std::string& text, const std::string& label)
{
    std::string::size_type at = text.find(label);
    EXPECT_NE(at, std::string::npos) << label << " missing in\n" << text;
    return at == std::string::npos ? 0.0 : std::stod(text.substr(at + label.size()));
}

// The runs share one output folder and their order matters: the first fills it, the second must
// collide with those files, the third adds files for another word length, and the last replaces
// the first run's files with --force.
TEST_F(StippleReport, WithoutInputDithersTheTestSignalAndReportsTheGate)
{
    ToolRun run = runStipple({"--out-dir", path("out")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string folder = path("out") + "/";
    EXPECT_NE(run.out.find("wrote " + folder + "test-signal-16bit-normal-nullguard-on.wav"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("silence gate    opened at 3.249 s"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("open to the end"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("the input passed through unchanged"), std::string::npos) << run.out;

    Sound signal = readSound(folder + "test-signal.wav");
    Sound dithered = readSound(folder + "test-signal-16bit-normal-nullguard-on.wav");
    EXPECT_EQ(soundFormat(folder + "test-signal-16bit-normal-nullguard-on.wav"),
              SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    ASSERT_EQ(dithered.samples.size(), signal.samples.size());
    // Covers the last 30000 stereo frames, two samples each. The subtraction is unsigned, so the
    // signal must hold at least 60000 samples. ASSERT stops at the first wrong sample instead of
    // reporting thousands.
    for (std::size_t i = dithered.samples.size() - 2 * 30000; i < dithered.samples.size(); ++i)
        ASSERT_EQ(dithered.samples[i], 0.0f) << "the last frames are digital silence";
    EXPECT_TRUE(isPng(folder + "test-signal-16bit-normal-nullguard-on-spectrum.png"));
    std::vector<unsigned char> report =
        fileBytes(folder + "test-signal-16bit-normal-nullguard-on-report.txt");
    // The report file's text must appear in the printed output as one unbroken piece.
    EXPECT_NE(run.out.find(std::string(report.begin(), report.end())), std::string::npos);

    // A second run keeps the first one's files unless told otherwise; other
    // settings make files of their own beside them, and the test signal
    // itself, the same every time, stays as it is.
    const std::vector<std::string> first = entries();
    ToolRun again = runStipple({"--out-dir", path("out")});
    EXPECT_NE(again.exitCode, 0);
    EXPECT_NE(again.err.find("exists; use --force"), std::string::npos) << again.err;
    // The word length is part of the file names, so this run writes "8bit" files and meets none of
    // the "16bit" ones. Only the test signal is common to both.
    ToolRun other = runStipple({"-b8", "--out-dir", path("out")});
    ASSERT_EQ(other.exitCode, 0) << other.err;
    EXPECT_NE(other.out.find("kept " + folder + "test-signal.wav, unchanged"), std::string::npos)
        << other.out;
    EXPECT_TRUE(isPng(folder + "test-signal-8bit-normal-nullguard-on-spectrum.png"));
    EXPECT_EQ(runStipple({"--force", "--quiet", "--out-dir", path("out")}).exitCode, 0);
}

TEST_F(StippleReport, FiguresFollowTheLevelAndTheWordLength)
{
    // The noise bounds are in steps of the output word, which is why 16 and 24 bits at the low
    // level share them. Independent noises add as squares: the root of 2² + 0.3² is about 2.02,
    // and of 1² + 0.3² about 1.04, both inside their bounds.
    const struct {
        std::vector<std::string> options;
        std::string report;
        double noiseLow, noiseHigh;
    } runs[] = {
        // The stored noise is 2 steps RMS at the normal level, half at low;
        // the reduction to whole steps adds about 0.3 steps RMS more.
        {{}, "normal/test-signal-16bit-normal-nullguard-on-report.txt", 1.9, 2.2},
        {{"--level", "low"}, "low/test-signal-16bit-low-nullguard-on-report.txt", 0.95, 1.2},
        {{"--bits", "24", "--level", "low"},
         "low24/test-signal-24bit-low-nullguard-on-report.txt",
         0.95,
         1.2},
    };
    for (const auto& r : runs) {
        std::vector<std::string> args = r.options;
        // The part before the slash becomes the output folder, "low24" for the last row. Separate
        // folders keep the runs from meeting each other's files, so none needs --force.
        std::string folder = r.report.substr(0, r.report.find('/'));
        args.insert(args.end(), {"--quiet", "--out-dir", path(folder)});
        ASSERT_EQ(runStipple(args).exitCode, 0);
        std::vector<unsigned char> bytes = fileBytes(path(r.report));
        std::string text(bytes.begin(), bytes.end());
        // The label includes the blanks that pad its column, so a change to the report's layout
        // must be repeated here.
        double noise = figureAfter(text, "noise           ");
        EXPECT_GT(noise, r.noiseLow) << text;
        EXPECT_LT(noise, r.noiseHigh) << text;
        EXPECT_GT(figureAfter(text, "above 0.84 Nyq  "), 90.0) << text;
        // The mean error must lie half a step low, between -0.6 and -0.4.
        EXPECT_NEAR(figureAfter(text, "bias "), -0.5, 0.1) << text;
    }
}

TEST_F(StippleReport, ReportOnAFileGoesBesideTheOutput)
{
    Sound sound;
    sound.samples.assign(2 * 5000, 0.001f);
    writeSound(path("in.aiff"), SF_FORMAT_AIFF | SF_FORMAT_PCM_24, sound);
    ToolRun run = runStipple({"--report", path("in.aiff"), path("mix.flac")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The whole listing is compared, so a stray temporary file would fail the test too. The report
    // names come from the output name without its extension, and they sort before "mix.flac"
    // because '-' precedes '.' in ASCII.
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"in.aiff", "mix-report.txt", "mix-spectrum.png", "mix.flac"}));
    EXPECT_TRUE(isPng(path("mix-spectrum.png")));
    EXPECT_NE(run.out.find("silence gate    off"), std::string::npos) << run.out;
    // Stereo and 44100 Hz are the defaults of Sound, which this test leaves as they are.
    EXPECT_NE(run.out.find("(AIFF, 24-bit PCM), stereo, 44100 Hz"), std::string::npos) << run.out;
}

} // namespace
