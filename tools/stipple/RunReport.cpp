/*
 * Lays out a run as lines of a label and a value. text() starts with what is known of every run,
 * adds the off-step and non-finite lines when their counts are above zero, and ends there if no
 * analysis is attached; otherwise the error figures, the gate and the plot path follow. The report
 * merely points to the analysis, which must still exist and be finished by then.
 */
#include "tools/stipple/RunReport.h"

#include <cstdio>

#include "tools/stipple/PrintableText.h"
#include "tools/stipple/RunAnalysis.h"

namespace {

// The label in text() and the mark in the spectrum plot repeat this number, so they have to change
// with it.
constexpr double reportedNyquistShare = 0.84;

// pattern must hold exactly one conversion, for a double; a result beyond 63 characters is cut
// off.
std::string format(const char* pattern, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

std::string line(const char* label, const std::string& value)
{
    std::string text = label;
    // Pads the label to a fixed column, and would cut a longer one. An empty label leaves 16
    // blanks, which lines up continuation lines.
    text.resize(16, ' ');
    return text + value + "\n";
}

// Frame 66150 at 44100 Hz reads "1.500 s (frame 66150)".
std::string timeOf(std::int64_t frame, int sampleRate)
{
    return format("%.3f s", static_cast<double>(frame) / sampleRate) + " (frame " + std::to_string(frame) +
           ")";
}

std::string gateText(const RunReport& report)
{
    if (!report.settings.nullGuard)
        return line("silence gate", "off");
    // text() returns earlier when analysis is null, so it can be followed here.
    const RunAnalysis& analysis = *report.analysis;
    const auto& spans = analysis.gate().openSpans();
    if (spans.empty())
        return line("silence gate", "never opened");
    std::string text;
    for (const GateTracker::OpenSpan& span : spans) {
        std::string value = "opened at " + timeOf(span.firstFrame, report.sampleRate);
        // A span that reaches the frame count was still open when the input ended.
        value += span.endFrame < report.counts.frames
                     ? ", closed at " + timeOf(span.endFrame, report.sampleRate)
                     : ", open to the end";
        text += line(text.empty() ? "silence gate" : "", value);
    }
    std::uint64_t changed = analysis.changedWhileOpen();
    text += line("", changed == 0 ? "the input passed through unchanged while it was open"
                                  : countOf(changed, "frame") + " changed while it was open");
    return text;
}

std::string nonFiniteText(const RunReport& report)
{
    const DitherCounts& counts = report.counts;
    return line("not finite",
                countOf(counts.nonFinite, "input sample") + " NaN or infinite, the first at frame " +
                    std::to_string(counts.firstNonFiniteFrame) + " (channel " +
                    std::to_string(counts.firstNonFiniteChannel) + "); " +
                    (report.pcm ? "written as 0" : "written as they are") + ", left out of the figures");
}

} // namespace

std::string RunReport::text() const
{
    std::string text;
    std::string input = inputText + format(", %.3f s", static_cast<double>(counts.frames) / sampleRate);
    // With 1000 frames promised and 800 read, this adds "(cut short: 800 of the 1000 frames its
    // header gives)".
    if (promised > counts.frames)
        input += " (cut short: " + std::to_string(counts.frames) + " of the " + countOf(promised, "frame") +
                 " its header gives)";
    text += line("input", input);
    text += line("output", outputText);
    text += line("effect", settings.text());
    text += line("host", hostText);
    text += line("clipped", countOf(counts.clipped, "sample"));
    if (counts.offStep > 0)
        text += line("off-step", countOf(counts.offStep, "sample") +
                                     " passed through between two steps, rounded to the nearest");
    if (counts.nonFinite > 0)
        text += nonFiniteText(*this);
    if (!analysis)
        return text;
    const ErrorStatistics& error = analysis->error();
    text += line("dithered", countOf(analysis->ditheredFrames(), "frame"));
    const char* written = pcm ? " in the file" : "";
    text += line("noise",
                 format("%.3f steps RMS", error.noiseRms()) + " (the error" + written + " without its bias)");
    text += line("total error", format("%.3f steps RMS", error.totalRms()) +
                                    format(", bias %+.3f steps", error.bias()) +
                                    format(", peak %.3f steps", error.peak()));
    // shareAbove gives 0 to 1, hence the factor 100; the doubled percent sign prints as one.
    text +=
        line("above 0.84 Nyq", format("%.2f %% of the error's energy",
                                      100.0 * analysis->errorSpectrum().shareAbove(reportedNyquistShare)));
    text += gateText(*this);
    text += line("plot", plotPath);
    return text;
}
