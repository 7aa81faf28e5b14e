#include "tools/stipple/DitherRun.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "tools/stipple/AtomicFile.h"
#include "tools/stipple/AudioFileReader.h"
#include "tools/stipple/AudioFileWriter.h"
#include "tools/stipple/BlockPlan.h"
#include "tools/stipple/ChunkFile.h"
#include "tools/stipple/DitherJob.h"
#include "tools/stipple/EffectSettings.h"
#include "tools/stipple/Interruption.h"
#include "tools/stipple/PluginHost.h"
#include "tools/stipple/ProgressBar.h"
#include "tools/stipple/RunAnalysis.h"
#include "tools/stipple/SpectrumPlot.h"
#include "tools/stipple/TestSignal.h"
#include "tools/stipple/ToolError.h"

namespace {

constexpr const char* testSignalStem = "test-signal";

std::string stemOf(const std::string& path)
{
    std::string::size_type dot = path.find_last_of("./");
    return dot != std::string::npos && path[dot] == '.' ? path.substr(0, dot) : path;
}

std::string layoutText(const AudioSource& source)
{
    return std::string(source.channels() == 1 ? "mono" : "stereo") + ", " +
           std::to_string(source.sampleRate()) + " Hz";
}

void makeFolder(const std::string& folder)
{
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
        throw ToolError("cannot make the folder " + folder + ": " + std::strerror(errno));
}

void writeTestSignal(AtomicFile& file)
{
    TestSignal signal;
    OutputFormat format = OutputFormat::forFile(file.target(), 0, true);
    AudioFileWriter writer(file, format, signal.channels(), signal.sampleRate());
    std::vector<float> samples(static_cast<std::size_t>(signal.frames() * signal.channels()));
    std::size_t got = signal.read(samples.data(), static_cast<std::size_t>(signal.frames()));
    writer.writeFloat(samples.data(), got);
    writer.finish();
}

EffectChoices choicesFrom(const CommandLine& line, bool testSignal)
{
    EffectChoices choices;
    if (line.stateFile)
        choices.stateChunk = readChunkFile(*line.stateFile);
    choices.program = line.program;
    choices.wordBits = line.wordBits;
    choices.lowLevel = line.lowLevel;
    choices.nullGuard = line.nullGuard;
    // The test signal ends in silence to show the gate, so the gate is on
    // unless the user chose otherwise.
    if (testSignal && !line.nullGuard && !line.program && !line.stateFile)
        choices.nullGuard = true;
    return choices;
}

std::string hostText(const CommandLine& line)
{
    std::string frames = line.blockMin == line.blockMax
                             ? std::to_string(line.blockMin)
                             : std::to_string(line.blockMin) + " to " + std::to_string(line.blockMax);
    return std::string(line.accumulate ? "accumulating" : "overwriting") + " calls of " + frames + " frames";
}

} // namespace

DitherRun::DitherRun(const CommandLine& line, std::ostream& err, bool terminal)
    : line(line), err(err), terminal(terminal), testSignal(!line.input), files(line.force)
{
}

DitherRun::~DitherRun() = default;

std::string DitherRun::run()
{
    chooseSource();
    setUpEffect();
    nameOutputs();
    runAudio();
    saveChunks();
    writeReportAndPlot();
    Interruption::check();
    files.commitAll();
    return files.list() + report.text();
}

void DitherRun::chooseSource()
{
    if (testSignal) {
        source = std::make_unique<TestSignal>();
        report.inputText = source->name() + ", " + layoutText(*source);
        return;
    }
    auto reader = std::make_unique<AudioFileReader>(*line.input);
    report.inputText = *line.input + " (" + reader->formatText() + "), " + layoutText(*reader);
    source = std::move(reader);
}

void DitherRun::setUpEffect()
{
    EffectChoices choices = choicesFrom(line, testSignal);
    host = std::make_unique<PluginHost>(source->channels(), static_cast<float>(source->sampleRate()),
                                        BlockPlan(line.blockMin, line.blockMax).largest());
    EffectSettings::apply(*host, choices);
    report.settings = EffectSettings::readFrom(*host);
    report.hostText = hostText(line);
    report.sampleRate = source->sampleRate();
}

void DitherRun::nameOutputs()
{
    const int wordBits = report.settings.wordBits;
    if (testSignal)
        makeFolder(line.demoFolder);
    outputPath = testSignal
                     ? line.demoFolder + "/" + testSignalStem + "-" + std::to_string(wordBits) + "bit.wav"
                     : *line.output;
    format = OutputFormat::forFile(outputPath, wordBits, line.asFloat);
    report.outputText = outputPath + " (" + format.text + ")";
    const bool withReport = line.report || testSignal;
    if (testSignal)
        signalFile = &files.add(line.demoFolder + "/" + testSignalStem + ".wav");
    audioFile = &files.add(outputPath);
    if (withReport) {
        reportFile = &files.add(stemOf(outputPath) + "-report.txt");
        plotFile = &files.add(stemOf(outputPath) + "-spectrum.png");
    }
    if (line.saveProgram)
        programFile = &files.add(*line.saveProgram);
    if (line.saveBank)
        bankFile = &files.add(*line.saveBank);
}

void DitherRun::runAudio()
{
    AudioFileWriter writer(*audioFile, format, source->channels(), source->sampleRate());
    if (reportFile)
        analysis = std::make_unique<RunAnalysis>(report.settings, source->channels());
    BlockPlan plan(line.blockMin, line.blockMax);
    host->activate();
    {
        ProgressBar progress(err, terminal && !line.quiet, source->frames());
        DitherJob job{*source, *host,          plan,    writer, line.accumulate, report.settings.wordBits,
                      format,  analysis.get(), progress};
        report.counts = job.run();
    }
    host->deactivate();
    writer.finish();
    if (signalFile)
        writeTestSignal(*signalFile);
}

void DitherRun::saveChunks()
{
    if (programFile) {
        std::vector<std::uint8_t> chunk = host->exportChunk(true);
        programFile->write(chunk.data(), chunk.size());
    }
    if (bankFile) {
        std::vector<std::uint8_t> chunk = host->exportChunk(false);
        bankFile->write(chunk.data(), chunk.size());
    }
}

void DitherRun::writeReportAndPlot()
{
    if (!analysis)
        return;
    analysis->finish();
    report.analysis = analysis.get();
    report.plotPath = plotFile->target();
    std::string text = report.text();
    reportFile->write(text.data(), text.size());
    SpectrumPlot::write(*plotFile, *analysis, source->sampleRate(), report.settings.wordBits,
                        "stipple: " + report.settings.text());
}
