// The report's picture: input, output and error spectra over frequency,
// with the level of one step of the word length marked, drawn with PLplot
// into a PNG.
#pragma once

#include <string>

class AtomicFile;
class RunAnalysis;

class SpectrumPlot {
  public:
    // Refuses (ToolError) when PLplot offers no PNG output.
    static void write(AtomicFile& file, const RunAnalysis& analysis, int sampleRate, int wordBits,
                      const std::string& title);
};
