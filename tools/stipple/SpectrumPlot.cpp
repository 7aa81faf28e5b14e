#include "tools/stipple/SpectrumPlot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <plplot/plplot.h>
#include <vector>

#include "tools/stipple/AtomicFile.h"
#include "tools/stipple/RunAnalysis.h"
#include "tools/stipple/ToolError.h"

namespace {

constexpr const char* device = "pngcairo";
constexpr const char* geometry = "1200x700";
// How far below one step the plot reaches; the error's floor lies there.
constexpr double depthBelowStep = 70.0;
constexpr double markedNyquistShare = 0.84;

struct Rgb {
    int r, g, b;
};

// Colour map 0 of the plot stream: index 0 is the background.
enum Pen { Background, Ink, InputPen, OutputPen, ErrorPen, StepPen, GuidePen, penCount };
constexpr Rgb penColours[penCount] = {
    {255, 255, 255}, {0, 0, 0}, {90, 90, 90}, {30, 110, 200}, {215, 60, 40}, {20, 150, 60}, {150, 150, 150},
};

enum LineStyle { Solid = 1, Dashed = 3, Dotted = 2 };

struct Series {
    const char* label;
    Pen pen;
    double width;
    std::vector<double> levels;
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

void drawLine(Pen pen, LineStyle style, double x0, double y0, double x1, double y1)
{
    PLFLT xs[] = {x0, x1};
    PLFLT ys[] = {y0, y1};
    plcol0(pen);
    pllsty(style);
    plline(2, xs, ys);
}

} // namespace

void SpectrumPlot::write(AtomicFile& file, const RunAnalysis& analysis, int sampleRate, int wordBits,
                         const std::string& title)
{
    requireDevice();
    // Drawn in this order: away from the signal the output is the error, so
    // the output goes first and wider, with the error and the input over it.
    std::vector<Series> series = {
        {"output", OutputPen, 3.0, analysis.outputSpectrum().levelsDb()},
        {"error (output - input)", ErrorPen, 1.0, analysis.errorSpectrum().levelsDb()},
        {"input", InputPen, 1.0, analysis.inputSpectrum().levelsDb()},
    };
    const int bins = analysis.inputSpectrum().bins();
    const double nyquistKhz = sampleRate / 2000.0;
    const double stepDb = 20.0 * std::log10(std::ldexp(1.0, -(wordBits - 1)));
    const double bottom = std::floor((stepDb - depthBelowStep) / 10.0) * 10.0;
    double highest = stepDb;
    for (const Series& s : series)
        for (double level : s.levels)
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
    plvpor(0.1, 0.7, 0.12, 0.9);
    plwind(0.0, nyquistKhz, bottom, top);
    plcol0(Ink);
    plbox("bcnst", 0.0, 0, "bcnstv", 0.0, 0);
    pllab("frequency (kHz)", "level (dB, a full-scale sine at 0)", title.c_str());

    std::vector<PLFLT> ys(bins);
    for (const Series& s : series) {
        for (int k = 0; k < bins; ++k)
            ys[k] = std::isfinite(s.levels[k]) ? std::max(s.levels[k], bottom) : bottom;
        plcol0(s.pen);
        pllsty(Solid);
        plwidth(s.width);
        plline(bins, khz.data(), ys.data());
    }
    plwidth(1.0);
    drawLine(StepPen, Dashed, 0.0, stepDb, nyquistKhz, stepDb);
    drawLine(GuidePen, Dotted, markedNyquistShare * nyquistKhz, bottom, markedNyquistShare * nyquistKhz, top);

    std::string stepLabel = "one step at " + std::to_string(wordBits) + " bit";
    const char* labels[] = {series[0].label, series[1].label, series[2].label, stepLabel.c_str(),
                            "0.84 of Nyquist"};
    constexpr int entries = static_cast<int>(std::size(labels));
    PLINT options[entries], textColours[entries], lineColours[entries], lineStyles[entries];
    PLFLT lineWidths[entries];
    const Pen pens[entries] = {OutputPen, ErrorPen, InputPen, StepPen, GuidePen};
    const LineStyle styles[entries] = {Solid, Solid, Solid, Dashed, Dotted};
    for (int i = 0; i < entries; ++i) {
        options[i] = PL_LEGEND_LINE;
        textColours[i] = Ink;
        lineColours[i] = pens[i];
        lineStyles[i] = styles[i];
        lineWidths[i] = i < static_cast<int>(series.size()) ? series[i].width : 1.0;
    }
    PLFLT legendWidth = 0.0, legendHeight = 0.0;
    pllsty(Solid);
    plcol0(Ink);
    pllegend(&legendWidth, &legendHeight, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
             PL_POSITION_RIGHT | PL_POSITION_OUTSIDE, 0.02, 0.0, 0.05, Background, Ink, Solid, 0, 0, entries,
             options, 1.0, 0.9, 2.0, 0.0, textColours, labels, nullptr, nullptr, nullptr, nullptr,
             lineColours, lineStyles, lineWidths, nullptr, nullptr, nullptr, nullptr);
    plend1();
}
