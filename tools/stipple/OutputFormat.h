// How an output file is encoded: the container from the file's extension,
// the sample encoding from the word length (or 32-bit float).
#pragma once

#include <string>

struct OutputFormat {
    int sndfileFormat; // libsndfile's SF_FORMAT_* container | encoding
    int pcmBits;       // bits per PCM sample in the file: 8, 16 or 24; 0 for float
    std::string text;  // "WAV, 16-bit PCM"

    // 8 bits become 8-bit PCM (unsigned in WAV, signed in AIFF and FLAC),
    // 16 bits 16-bit PCM, 20 and 24 bits 24-bit PCM. Refuses (ToolError) an
    // extension other than .wav, .aif, .aiff and .flac, and float in FLAC.
    static OutputFormat forFile(const std::string& path, int wordBits, bool asFloat);
};
