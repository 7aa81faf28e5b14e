// Reads WAV, AIFF and FLAC files, mono or stereo, through libsndfile.
#pragma once

#include <sndfile.h>

#include "tools/stipple/AudioSource.h"

class AudioFileReader : public AudioSource {
  public:
    // Refuses (ToolError) a file that cannot be opened, a format other than
    // WAV, AIFF or FLAC, and channel counts other than 1 and 2.
    explicit AudioFileReader(const std::string& path);
    ~AudioFileReader() override;
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    int channels() const override { return info.channels; }
    int sampleRate() const override { return info.samplerate; }
    std::int64_t frames() const override { return info.frames; }
    std::string name() const override { return path; }
    // Samples come as libsndfile scales them for reading: integer PCM is
    // divided by 2^(bits-1), so every input step is represented exactly.
    std::size_t read(float* interleaved, std::size_t maxFrames) override;

    // "WAV, 24-bit PCM" and the like.
    std::string formatText() const;

  private:
    std::string path;
    SF_INFO info{};
    SNDFILE* file = nullptr;
};
