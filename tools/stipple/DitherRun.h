// One run of the effect over one source: the steps in the order the run
// takes them. Each step leaves its result in the run for the next one.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "tools/stipple/CommandLine.h"
#include "tools/stipple/MadeFolder.h"
#include "tools/stipple/OutputFiles.h"
#include "tools/stipple/OutputFormat.h"
#include "tools/stipple/RunReport.h"

class AtomicFile;
class AudioFileWriter;
class AudioSource;
class PluginHost;
class RunAnalysis;

class DitherRun {
  public:
    // input: a file, "-" for standard input, or empty for the test signal;
    // output: a file or "-" (empty for the test signal, named in its folder).
    // progress: the terminal for a progress bar, or null.
    DitherRun(const CommandLine& line, std::string input, std::string output, std::ostream* progress);
    ~DitherRun();
    DitherRun(const DitherRun&) = delete;
    DitherRun& operator=(const DitherRun&) = delete;

    // Runs every step; refuses (ToolError) on the first that fails, and
    // then leaves no file behind. Answers the summary for the user.
    std::string run();
    const RunReport& result() const { return report; }
    const std::string& outputName() const { return outputPath; }

  private:
    void chooseSource();
    void setUpEffect();
    void nameOutputs();
    void runAudio();
    void checkLength();
    void saveChunks();
    void writeReportAndPlot();

    const CommandLine& line;
    std::string inputPath;
    std::string outputPath;
    std::ostream* progressTerminal;
    bool testSignal;
    bool toStandardOutput;

    std::unique_ptr<AudioSource> source;
    std::int64_t promisedFrames = 0;
    std::unique_ptr<PluginHost> host;
    RunReport report;

    OutputFormat format{};
    // Before the files: a folder made for them goes after them, if empty.
    MadeFolder folder;
    OutputFiles files;
    AtomicFile* signalFile = nullptr;
    AtomicFile* audioFile = nullptr;
    AtomicFile* reportFile = nullptr;
    AtomicFile* plotFile = nullptr;
    AtomicFile* programFile = nullptr;
    AtomicFile* bankFile = nullptr;
    std::unique_ptr<RunAnalysis> analysis;
};
