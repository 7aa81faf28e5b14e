#include "tools/stipple/StippleTool.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>

#include "tools/stipple/AtomicFile.h"
#include "tools/stipple/AudioFileReader.h"
#include "tools/stipple/AudioFileWriter.h"
#include "tools/stipple/BlockPlan.h"
#include "tools/stipple/ChunkFile.h"
#include "tools/stipple/CommandLine.h"
#include "tools/stipple/DitherJob.h"
#include "tools/stipple/EffectSettings.h"
#include "tools/stipple/Interruption.h"
#include "tools/stipple/OutputFiles.h"
#include "driver/PluginHost.h"
#include "tools/stipple/ProgressBar.h"
#include "tools/stipple/RunAnalysis.h"
#include "tools/stipple/RunReport.h"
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

EffectChoices choicesFrom(const CommandLine& line, bool demo)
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
    if (demo && !line.nullGuard && !line.program && !line.stateFile)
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

void runChecked(const CommandLine& line, std::ostream& out, std::ostream& err, bool terminal)
{
    const bool demo = !line.input;
    std::unique_ptr<AudioSource> source;
    RunReport report;
    if (demo) {
        source = std::make_unique<TestSignal>();
        report.inputText = source->name() + ", " + layoutText(*source);
    } else {
        auto reader = std::make_unique<AudioFileReader>(*line.input);
        report.inputText = *line.input + " (" + reader->formatText() + "), " + layoutText(*reader);
        source = std::move(reader);
    }
    EffectChoices choices = choicesFrom(line, demo);

    BlockPlan plan(line.blockMin, line.blockMax);
    PluginHost host(source->channels(), static_cast<float>(source->sampleRate()), plan.largest());
    EffectSettings::apply(host, choices);
    report.settings = EffectSettings::readFrom(host);
    const int wordBits = report.settings.wordBits;

    if (demo)
        makeFolder(line.demoFolder);
    const std::string outputPath =
        demo ? line.demoFolder + "/" + testSignalStem + "-" + std::to_string(wordBits) + "bit.wav"
             : *line.output;
    OutputFormat format = OutputFormat::forFile(outputPath, wordBits, line.asFloat);
    const bool withReport = line.report || demo;

    OutputFiles files(line.force);
    AtomicFile* signalFile = demo ? &files.add(line.demoFolder + "/" + testSignalStem + ".wav") : nullptr;
    AtomicFile& audioFile = files.add(outputPath);
    AtomicFile* reportFile = withReport ? &files.add(stemOf(outputPath) + "-report.txt") : nullptr;
    AtomicFile* plotFile = withReport ? &files.add(stemOf(outputPath) + "-spectrum.png") : nullptr;
    AtomicFile* programFile = line.saveProgram ? &files.add(*line.saveProgram) : nullptr;
    AtomicFile* bankFile = line.saveBank ? &files.add(*line.saveBank) : nullptr;

    AudioFileWriter writer(audioFile, format, source->channels(), source->sampleRate());
    std::unique_ptr<RunAnalysis> analysis;
    if (withReport)
        analysis = std::make_unique<RunAnalysis>(report.settings, source->channels());
    host.activate();
    {
        ProgressBar progress(err, terminal && !line.quiet, source->frames());
        DitherJob job{*source,  host,   plan,           writer,  line.accumulate,
                      wordBits, format, analysis.get(), progress};
        report.counts = job.run();
    }
    host.deactivate();
    writer.finish();

    if (signalFile)
        writeTestSignal(*signalFile);
    if (programFile) {
        std::vector<std::uint8_t> chunk = host.exportChunk(true);
        programFile->write(chunk.data(), chunk.size());
    }
    if (bankFile) {
        std::vector<std::uint8_t> chunk = host.exportChunk(false);
        bankFile->write(chunk.data(), chunk.size());
    }

    report.outputText = outputPath + " (" + format.text + ")";
    report.hostText = hostText(line);
    report.sampleRate = source->sampleRate();
    if (analysis) {
        analysis->finish();
        report.analysis = analysis.get();
        report.plotPath = plotFile->target();
        std::string text = report.text();
        reportFile->write(text.data(), text.size());
        SpectrumPlot::write(*plotFile, *analysis, source->sampleRate(), wordBits,
                            "stipple: " + report.settings.text());
    }
    Interruption::check();
    files.commitAll();
    if (!line.quiet)
        out << files.list() << report.text();
}

} // namespace

int StippleTool::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     bool terminal)
{
    try {
        CommandLine line = CommandLine::parse(args);
        if (line.help) {
            out << CommandLine::usage();
            return 0;
        }
        Interruption interruption;
        runChecked(line, out, err, terminal);
        return 0;
    } catch (const std::exception& error) {
        // ToolError or DriverError with its one line, or a failure of the C++ library
        // (memory) that still deserves one.
        err << "stipple: " << error.what() << "\n";
    }
    return 1;
}
