// How an output file is encoded: the container from --type or the file's
// extension, the sample encoding from the word length (or 32-bit float).
#pragma once

#include <optional>
#include <string>

struct OutputFormat {
    int sndfileFormat; // libsndfile's SF_FORMAT_* container | encoding
    int pcmBits;       // bits per PCM sample in the file: 8, 16 or 24; 0 for float
    std::string text;  // "WAV, 16-bit PCM"
    bool streams;      // can be written through a pipe

    // type: a container by name ("wav", "aiff", "flac"), which wins over
    // the extension. 8 bits become 8-bit PCM (unsigned in WAV, signed in
    // AIFF and FLAC), 16 bits 16-bit PCM, 20 and 24 bits 24-bit PCM.
    // Refuses (ToolError) a path without type or known extension, and float
    // in FLAC.
    static OutputFormat forFile(const std::string& path, int wordBits, bool asFloat,
                                const std::optional<std::string>& type = std::nullopt);

    static bool knowsType(const std::string& type);
    // The extension for a type, or the path's own when it is one of ours;
    // empty when neither.
    static std::string extensionFor(const std::string& path, const std::optional<std::string>& type);
};
