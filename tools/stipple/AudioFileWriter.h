// Writes the output audio through libsndfile into an open file: an
// AtomicFile's temporary file, or standard output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sndfile.h>
#include <string>

#include "tools/stipple/OutputFormat.h"
#include "tools/stipple/PipeSink.h"

class AudioFileWriter {
  public:
    // The descriptor stays the caller's to close; the writer only fills it.
    // name: the file as the user knows it, for messages. Refuses (ToolError)
    // a format libsndfile cannot write with these channels and this rate,
    // or, into a pipe, at all.
    AudioFileWriter(int fd, std::string name, const OutputFormat& format, int channels, int sampleRate);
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

    std::string name;
    int fd;
    bool regularFile;
    std::unique_ptr<PipeSink> pipe; // when the output is a pipe
    SF_VIRTUAL_IO pipeCallbacks{};
    SNDFILE* sound = nullptr;
};
