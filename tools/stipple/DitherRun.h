// One run of the effect over one source: the steps in the order the run
// takes them. Each step leaves its result in the run for the next one.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "tools/stipple/CommandLine.h"
#include "tools/stipple/OutputFiles.h"
#include "tools/stipple/OutputFormat.h"
#include "tools/stipple/RunReport.h"

class AtomicFile;
class AudioSource;
class PluginHost;
class RunAnalysis;

class DitherRun {
  public:
    DitherRun(const CommandLine& line, std::ostream& err, bool terminal);
    ~DitherRun();
    DitherRun(const DitherRun&) = delete;
    DitherRun& operator=(const DitherRun&) = delete;

    // Runs every step; refuses (ToolError) on the first that fails, and
    // then leaves no file behind. Answers the summary for the user.
    std::string run();

  private:
    void chooseSource();
    void setUpEffect();
    void nameOutputs();
    void runAudio();
    void saveChunks();
    void writeReportAndPlot();

    const CommandLine& line;
    std::ostream& err;
    bool terminal;
    bool testSignal;

    std::unique_ptr<AudioSource> source;
    std::unique_ptr<PluginHost> host;
    RunReport report;

    std::string outputPath;
    OutputFormat format{};
    OutputFiles files;
    AtomicFile* signalFile = nullptr;
    AtomicFile* audioFile = nullptr;
    AtomicFile* reportFile = nullptr;
    AtomicFile* plotFile = nullptr;
    AtomicFile* programFile = nullptr;
    AtomicFile* bankFile = nullptr;
    std::unique_ptr<RunAnalysis> analysis;
};
