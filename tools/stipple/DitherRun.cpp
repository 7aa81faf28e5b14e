/*
 * Carries one run from the input to outputs that are put in place together. run() calls the steps
 * in a fixed order, and each leaves in members what later ones need: the source gives the host its
 * channel count and rate, the settings read back from the effect decide the output format and
 * names, and the audio pass fills the counts and analysis for the report. Inputs are registered
 * with the shared file list before outputs are added, so a target that is also an input is
 * refused. The commit comes after the last step, so an exception from an earlier one skips it.
 */
#include "tools/stipple/DitherRun.h"

#include <unistd.h>

#include "tools/stipple/AtomicFile.h"
#include "tools/stipple/AudioFileReader.h"
#include "tools/stipple/AudioFileWriter.h"
#include "tools/stipple/BlockPlan.h"
#include "tools/stipple/ChunkFile.h"
#include "tools/stipple/DitherJob.h"
#include "tools/stipple/EffectSettings.h"
#include "tools/stipple/FileIdentity.h"
#include "tools/stipple/Interruption.h"
#include "tools/stipple/OutputNames.h"
#include "driver/PluginHost.h"
#include "tools/stipple/PrintableText.h"
#include "tools/stipple/ProgressBar.h"
#include "tools/stipple/RunAnalysis.h"
#include "tools/stipple/SpectrumPlot.h"
#include "tools/stipple/TestSignal.h"
#include "tools/stipple/ToolError.h"

namespace {

constexpr const char* testSignalStem = "test-signal";
constexpr const char* standardOutputName = "standard output";

std::string layoutText(const AudioSource& source)
{
    return std::string(source.channels() == 1 ? "mono" : "stereo") + ", " +
           std::to_string(source.sampleRate()) + " Hz";
}

void writeTestSignal(AtomicFile& file)
{
    // The word length 0 has no effect: forFile returns the float format before it looks at the PCM
    // widths.
    TestSignal signal;
    OutputFormat format = OutputFormat::forFile(file.target(), 0, true);
    AudioFileWriter writer(file.descriptor(), file.target(), format, signal.channels(), signal.sampleRate());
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
    // Equal bounds of 64 give "64"; bounds of 32 and 512 give "32 to 512".
    std::string frames = line.blockMin == line.blockMax
                             ? std::to_string(line.blockMin)
                             : std::to_string(line.blockMin) + " to " + std::to_string(line.blockMax);
    return std::string(line.accumulate ? "accumulating" : "overwriting") + " calls of " + frames + " frames";
}

} // namespace

// testSignal and toStandardOutput read the members, not the parameters, which have been moved from
// by then; this relies on both paths being declared before the flags. The command line is kept by
// reference and must outlive the run.
DitherRun::DitherRun(const CommandLine& line, std::string input, std::string output, std::ostream* progress)
    : line(line), inputPath(std::move(input)), outputPath(std::move(output)), progressTerminal(progress),
      testSignal(inputPath.empty()), toStandardOutput(outputPath == CommandLine::standardStream),
      files(line.force)
{
}

// Defined here, where the types behind the unique_ptr members are complete; the header only
// declares them.
DitherRun::~DitherRun() = default;

std::string DitherRun::run()
{
    chooseSource();
    setUpEffect();
    nameOutputs();
    runAudio();
    checkLength();
    saveChunks();
    writeReportAndPlot();
    // The last point at which a signal can still stop the run with no target replaced.
    Interruption::check();
    files.commitAll();
    // Only after the commit: if that throws, the folder is still marked for removal, and the
    // files, destroyed first, are out of it by then.
    folder.keep();
    return files.list() + report.text();
}

void DitherRun::chooseSource()
{
    if (testSignal) {
        source = std::make_unique<TestSignal>();
        report.inputText = source->name() + ", " + layoutText(*source);
        return;
    }
    // All questions go to the reader before the move, which leaves this pointer null. The test
    // signal never gets this far, so its promisedFrames stays 0 and checkLength lets it pass.
    auto reader = std::make_unique<AudioFileReader>(inputPath);
    report.inputText = reader->name() + " (" + reader->formatText() + "), " + layoutText(*reader);
    promisedFrames = reader->promisedFrames();
    source = std::move(reader);
    files.protect(inputPath == CommandLine::standardStream ? FileIdentity::ofDescriptor(STDIN_FILENO)
                                                           : FileIdentity::ofPath(inputPath),
                  "the input");
}

void DitherRun::setUpEffect()
{
    EffectChoices choices = choicesFrom(line, testSignal);
    if (line.stateFile)
        files.protect(FileIdentity::ofPath(*line.stateFile), "the state file loaded");
    // The host is sized for the largest call of a plan with these bounds. runAudio builds its own
    // plan from the same two values, so change both places together.
    host = std::make_unique<PluginHost>(source->channels(), static_cast<float>(source->sampleRate()),
                                        BlockPlan(line.blockMin, line.blockMax).largest());
    // What the effect reports back, not what the user asked for, sets the word length for the
    // format, the job and the plot.
    report.settings = EffectSettings::apply(*host, choices);
    report.hostText = hostText(line);
    report.sampleRate = source->sampleRate();
}

void DitherRun::nameOutputs()
{
    if (testSignal) {
        // The folder must exist before files are added in it. A 16-bit run at normal level with
        // the gate on is named test-signal-16bit-normal-nullguard-on.wav, and float output puts
        // "-float" before the extension.
        folder.make(line.folder);
        // Named by its settings, so that other settings make other files.
        outputPath = line.folder + "/" + testSignalStem + "-" + report.settings.fileNamePart() +
                     (line.asFloat ? "-float" : "") +
                     (line.type ? OutputFormat::extensionFor("", line.type) : ".wav");
        // Always the same bytes: an earlier run's copy may stay.
        signalFile = &files.add(line.folder + "/" + testSignalStem + ".wav", "test signal", true);
    }
    // Needs the final outputPath, since without a type the extension decides the container.
    format = OutputFormat::forFile(outputPath, report.settings.wordBits, line.asFloat, line.type);
    report.pcm = format.pcmBits != 0;
    report.outputText = (toStandardOutput ? standardOutputName : outputPath) + " (" + format.text + ")";
    // Standard output gets no AtomicFile: audioFile stays null, and runAudio takes that as the
    // sign to write to the descriptor directly.
    if (toStandardOutput)
        files.checkNotTaken(FileIdentity::ofDescriptor(STDOUT_FILENO), standardOutputName, "audio output");
    else
        audioFile = &files.add(outputPath, "audio output");
    // Report and plot are added together, and runAudio makes the analysis only if reportFile is
    // set. That lets writeReportAndPlot use both files after testing the analysis alone.
    if (line.report || testSignal) {
        reportFile = &files.add(reportPathFor(outputPath), "report");
        plotFile = &files.add(plotPathFor(outputPath), "plot");
    }
    if (line.saveProgram)
        programFile = &files.add(*line.saveProgram, "program chunk");
    if (line.saveBank)
        bankFile = &files.add(*line.saveBank, "bank chunk");
}

void DitherRun::runAudio()
{
    AudioFileWriter writer(audioFile ? audioFile->descriptor() : STDOUT_FILENO,
                           audioFile ? audioFile->target() : standardOutputName, format, source->channels(),
                           source->sampleRate());
    if (reportFile)
        analysis = std::make_unique<RunAnalysis>(report.settings, source->channels());
    BlockPlan plan(line.blockMin, line.blockMax);
    host->activate();
    {
        // The inner scope ends the progress bar, and the job that refers to it, before the host is
        // deactivated and the writer finished.
        ProgressBar progress(line.quiet ? nullptr : progressTerminal, source->frames());
        DitherJob job{*source,
                      *host,
                      plan,
                      writer,
                      line.accumulate,
                      report.settings.wordBits,
                      format,
                      line.allowNonFinite,
                      analysis.get(),
                      progress};
        report.counts = job.run();
    }
    host->deactivate();
    writer.finish();
    if (signalFile)
        writeTestSignal(*signalFile);
}

void DitherRun::checkLength()
{
    // A header that promises 48000 frames with 47000 read is refused, or noted in the report with
    // --allow-short. A promise of 0, or data at least as long as promised, passes.
    if (promisedFrames <= report.counts.frames)
        return;
    if (!line.allowShort)
        throw ToolError(source->name() + ": cut short: its header gives " + countOf(promisedFrames, "frame") +
                        ", the data ends after " + std::to_string(report.counts.frames) +
                        "; --allow-short dithers what is there");
    report.promised = promisedFrames;
}

void DitherRun::saveChunks()
{
    // Taken after the audio pass, so the chunks come from the host as the run left it.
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
    // The analysis is finished before the report text or the plot draws on it.
    analysis->finish();
    // A plain pointer into an object this run owns. run() asks for report.text() again after this
    // step, so the analysis has to stay alive until then. plotPath is likewise set before the
    // first text() call.
    report.analysis = analysis.get();
    report.plotPath = plotFile->target();
    std::string text = report.text();
    reportFile->write(text.data(), text.size());
    SpectrumPlot::write(*plotFile, *analysis, source->sampleRate(), report.settings.wordBits,
                        entryOf(outputPath), report.settings.text());
}
