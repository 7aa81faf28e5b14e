#include "tools/stipple/SpectrumPlot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <mutex>
#include <plplot/plplot.h>
#include <unistd.h>
#include <vector>

#include "tools/stipple/AtomicFile.h"
#include "tools/stipple/RunAnalysis.h"
#include "tools/stipple/ToolError.h"

namespace {

constexpr const char* device = "pngcairo";
constexpr const char* geometry = "1200x700";
// How far below the reference line the plot reaches: room for the error's
// floor at the low frequencies.
constexpr double depthBelowReference = 40.0;
// PLplot keeps its streams in process-wide state.
std::mutex plotLock;
// A PNG file ends with its IEND chunk: a file cut short by a full disk lacks it.
constexpr unsigned char pngTrailer[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
constexpr double markedNyquistShare = 0.84;

struct Rgb {
    int r, g, b;
};

// Colour map 0 of the plot stream: index 0 is the background.
enum Pen { Background, Ink, InputPen, OutputPen, ErrorPen, ReferencePen, GuidePen, penCount };
constexpr Rgb penColours[penCount] = {
    {255, 255, 255}, {0, 0, 0}, {90, 90, 90}, {30, 110, 200}, {215, 60, 40}, {20, 150, 60}, {150, 150, 150},
};

enum LineStyle { Solid = 1, Dotted = 2, Dashed = 3 };

// One line of the plot and of its legend.
struct Trace {
    std::string label;
    Pen pen;
    LineStyle style;
    double width;
};

void requireDevice()
{
    // PLplot fills arrays that the caller provides, up to the count given.
    constexpr int room = 128;
    const char* menuStorage[room] = {};
    const char* nameStorage[room] = {};
    const char** menus = menuStorage;
    const char** names = nameStorage;
    int count = room;
    plgFileDevs(&menus, &names, &count);
    for (int i = 0; i < count; ++i)
        if (std::strcmp(names[i], device) == 0)
            return;
    throw ToolError("PLplot offers no PNG output here (the package plplot-driver-cairo is missing)");
}

bool endsLikeAPng(int fd)
{
    unsigned char tail[sizeof pngTrailer];
    off_t size = lseek(fd, 0, SEEK_END);
    return size > static_cast<off_t>(sizeof tail) &&
           pread(fd, tail, sizeof tail, size - static_cast<off_t>(sizeof tail)) ==
               static_cast<ssize_t>(sizeof tail) &&
           std::memcmp(tail, pngTrailer, sizeof tail) == 0;
}

// PLplot reads '#' as the start of an escape sequence; "##" is a '#'.
std::string escapedForPlot(const std::string& text)
{
    std::string escaped;
    for (char c : text)
        escaped += c == '#' ? std::string("##") : std::string(1, c);
    return escaped;
}

void drawTrace(const Trace& trace, const std::vector<PLFLT>& xs, const std::vector<PLFLT>& ys)
{
    plcol0(trace.pen);
    pllsty(trace.style);
    plwidth(trace.width);
    plline(static_cast<PLINT>(xs.size()), xs.data(), ys.data());
}

void drawLegend(const std::vector<Trace>& traces)
{
    const PLINT entries = static_cast<PLINT>(traces.size());
    std::vector<const char*> labels;
    std::vector<PLINT> options, textColours, lineColours, lineStyles;
    std::vector<PLFLT> lineWidths;
    for (const Trace& trace : traces) {
        labels.push_back(trace.label.c_str());
        options.push_back(PL_LEGEND_LINE);
        textColours.push_back(Ink);
        lineColours.push_back(trace.pen);
        lineStyles.push_back(trace.style);
        lineWidths.push_back(trace.width);
    }
    PLFLT width = 0.0, height = 0.0;
    plcol0(Ink);
    pllsty(Solid);
    plwidth(1.0);
    pllegend(&width, &height, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
             PL_POSITION_RIGHT | PL_POSITION_OUTSIDE, 0.02, 0.0, 0.05, Background, Ink, Solid, 0, 0, entries,
             options.data(), 1.0, 0.9, 2.0, 0.0, textColours.data(), labels.data(), nullptr, nullptr, nullptr,
             nullptr, lineColours.data(), lineStyles.data(), lineWidths.data(), nullptr, nullptr, nullptr,
             nullptr);
}

} // namespace

void SpectrumPlot::write(AtomicFile& file, const RunAnalysis& analysis, int sampleRate, int wordBits,
                         const std::string& audioName, const std::string& settingsText)
{
    std::lock_guard<std::mutex> plotting(plotLock);
    requireDevice();
    // Drawn in this order: away from the signal the output is the error, so
    // the output goes first and wider, the error over it, and the input last,
    // dashed, so that it shows where the output lies on it.
    const std::vector<Trace> curves = {
        {"output (as written)", OutputPen, Solid, 3.0},
        {"error (output - input)", ErrorPen, Solid, 1.0},
        {"input", InputPen, Dashed, 1.5},
    };
    const std::vector<double> levels[] = {analysis.outputSpectrum().levelsDb(),
                                          analysis.errorSpectrum().levelsDb(),
                                          analysis.inputSpectrum().levelsDb()};
    // The reference is in the curves' own measure: the level per bin of
    // white noise one step RMS, which is what the error would show if it
    // were spread evenly over all frequencies.
    const double step = std::ldexp(1.0, -(wordBits - 1));
    const double referenceDb = analysis.errorSpectrum().whiteNoiseLevelDb(step);
    const Trace reference = {"white noise, 1 step RMS", ReferencePen, Dotted, 1.5};
    const Trace nyquistMark = {"0.84 of Nyquist", GuidePen, Dotted, 1.0};

    const int bins = analysis.inputSpectrum().bins();
    const double nyquistKhz = sampleRate / 2000.0;
    const double bottom = std::floor((referenceDb - depthBelowReference) / 10.0) * 10.0;
    double highest = referenceDb;
    for (const std::vector<double>& curve : levels)
        for (double level : curve)
            if (std::isfinite(level))
                highest = std::max(highest, level);
    const double top = std::ceil(highest / 10.0) * 10.0 + 10.0;

    std::vector<PLFLT> khz(bins);
    for (int k = 0; k < bins; ++k)
        khz[k] = nyquistKhz * k / (bins - 1);

    // A stream of its own, so that a second plot in the same process starts clean.
    PLINT stream = 0;
    plmkstrm(&stream);
    plsdev(device);
    plsfnam(file.temporaryPath().c_str());
    plsetopt("geometry", geometry);
    for (int pen = 0; pen < penCount; ++pen)
        plscol0(pen, penColours[pen].r, penColours[pen].g, penColours[pen].b);
    plinit();
    pladv(0);
    // The right part of the page holds the legend, clear of the curves.
    plvpor(0.1, 0.64, 0.12, 0.84);
    plwind(0.0, nyquistKhz, bottom, top);
    plcol0(Ink);
    plbox("bcnst", 0.0, 0, "bcnstv", 0.0, 0);
    pllab("frequency (kHz)", "level per bin (dB; a full-scale sine peaks at 0)", "");
    // Two lines above the curves, from the left: the file, then the settings.
    plmtex("t", 3.2, 0.0, 0.0, escapedForPlot("stipple: " + audioName).c_str());
    plmtex("t", 1.4, 0.0, 0.0, escapedForPlot(settingsText).c_str());

    std::vector<PLFLT> ys(bins);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        for (int k = 0; k < bins; ++k)
            ys[k] = std::isfinite(levels[i][k]) ? std::max(levels[i][k], bottom) : bottom;
        drawTrace(curves[i], khz, ys);
    }
    const double markX = markedNyquistShare * nyquistKhz;
    drawTrace(reference, {0.0, nyquistKhz}, {referenceDb, referenceDb});
    drawTrace(nyquistMark, {markX, markX}, {bottom, top});

    std::vector<Trace> legend = curves;
    legend.push_back(reference);
    legend.push_back(nyquistMark);
    drawLegend(legend);
    plend1();

    // PLplot reports no failure to write its file: a file that does not end
    // as a PNG does is the sign (a full disk, for one).
    if (!endsLikeAPng(file.descriptor()))
        throw ToolError("cannot write " + file.target() +
                        ": the plot came out incomplete (is the disk full?)");
}
