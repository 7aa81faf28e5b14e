// The text that tells the user what a run did: where the files went, the
// effect's settings, clipping and samples that were not numbers, and with
// --report the error statistics and the silence gate, all of the file as
// it was written.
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
    bool pcm = true;           // the file holds PCM, where NaN and infinity become 0
    std::int64_t promised = 0; // frames the input's header gave, when more than were read
    DitherCounts counts;
    const RunAnalysis* analysis = nullptr; // with --report
    std::string plotPath;

    std::string text() const;
};
