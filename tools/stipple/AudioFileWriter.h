// Writes the output audio through libsndfile into an AtomicFile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sndfile.h>

#include "tools/stipple/AtomicFile.h"
#include "tools/stipple/OutputFormat.h"

class AudioFileWriter {
  public:
    // The file stays the AtomicFile's to commit or throw away; the writer
    // only fills it. Refuses (ToolError) a format libsndfile cannot write
    // with these channels and this rate.
    AudioFileWriter(AtomicFile& file, const OutputFormat& format, int channels, int sampleRate);
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    // PCM as integers with the sample in the top bits, which libsndfile
    // stores without any scaling; 16-bit samples go to a 16-bit file as
    // they are.
    void writePcm(const std::int16_t* interleaved, std::size_t frames);
    void writePcm(const std::int32_t* interleaved, std::size_t frames);
    void writeFloat(const float* interleaved, std::size_t frames);
    // Finishes the header; after this the file may be committed.
    void finish();

  private:
    void check(sf_count_t written, std::size_t frames);

    AtomicFile& file;
    SNDFILE* sound = nullptr;
};
