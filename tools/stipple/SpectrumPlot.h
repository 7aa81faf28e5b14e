// The report's picture: input, output and error spectra over frequency,
// with the level of one step of the word length marked, drawn with PLplot
// into a PNG.
#pragma once

#include <string>

class AtomicFile;
class RunAnalysis;

class SpectrumPlot {
  public:
    // Above the curves: the audio file's name and the settings.
    // Refuses (ToolError) when PLplot offers no PNG output, or when the file
    // did not come out whole.
    static void write(AtomicFile& file, const RunAnalysis& analysis, int sampleRate, int wordBits,
                      const std::string& audioName, const std::string& settingsText);
};
