// The audio path of one run: read a large chunk of the source, hand it to
// the effect in host-sized calls, convert and write the result. Large
// chunks keep libsndfile's per-call cost out of the way.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/stipple/OutputFormat.h"

class AudioFileWriter;
class AudioSource;
class BlockPlan;
class PcmConverter;
class PluginHost;
class ProgressBar;
class RunAnalysis;

struct DitherCounts {
    std::int64_t frames = 0;
    std::uint64_t clipped = 0;
    std::uint64_t offStep = 0;
    // Input samples that are NaN or infinite, and where the first one is.
    std::uint64_t nonFinite = 0;
    std::int64_t firstNonFiniteFrame = 0;
    int firstNonFiniteChannel = 0;
};

struct DitherJob {
    AudioSource& source;
    PluginHost& host;
    BlockPlan& plan;
    AudioFileWriter& writer;
    bool accumulate;
    int wordBits;
    const OutputFormat& format;
    // Float output carries NaN and infinity only when allowed; otherwise
    // the first one is a refusal (ToolError). PCM output holds 0 for them.
    bool allowNonFinite;
    RunAnalysis* analysis; // null without a report
    ProgressBar& progress;

    DitherCounts run();

  private:
    // Counts the chunk's NaN and infinite samples; answers whether there were any.
    // Refuses (ToolError) them for float output unless allowed.
    bool countNonFinite(float* const* in, std::size_t frames, std::int64_t firstFrame, DitherCounts& counts);
    template <typename Sample>
    void writeConverted(PcmConverter& converter, float* const* outputs, std::size_t frames,
                        std::vector<Sample>& buffer, float* const* written);
};
