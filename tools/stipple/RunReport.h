// The text that tells the user what a run did: where the files went, the
// effect's settings, clipping, and with --report the error statistics and
// the silence gate.
#pragma once

#include <string>

#include "tools/stipple/DitherJob.h"
#include "tools/stipple/EffectSettings.h"

class RunAnalysis;

struct RunReport {
    std::string inputText;  // "in.wav (WAV, 24-bit PCM), stereo, 44100 Hz"
    std::string outputText; // "out.wav (WAV, 16-bit PCM)"
    std::string hostText;   // "overwriting calls of 512 frames"
    EffectSettings settings;
    int sampleRate = 0;
    DitherCounts counts;
    const RunAnalysis* analysis = nullptr; // with --report
    std::string plotPath;

    std::string text() const;
};
