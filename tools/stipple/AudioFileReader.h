// Reads WAV, AIFF and FLAC files, mono or stereo, through libsndfile; "-"
// reads standard input.
#pragma once

#include <sndfile.h>

#include "tools/stipple/AudioSource.h"

class AudioFileReader : public AudioSource {
  public:
    // Refuses (ToolError) a file that cannot be opened, a format other than
    // WAV, AIFF or FLAC, and channel counts other than 1 and 2, in the
    // tool's words rather than the library's.
    explicit AudioFileReader(const std::string& path);
    ~AudioFileReader() override;
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    int channels() const override { return info.channels; }
    int sampleRate() const override { return info.samplerate; }
    // What can be read; unknown (0) for a stream that does not say.
    std::int64_t frames() const override;
    std::string name() const override { return shownName; }
    // Samples come as libsndfile scales them for reading: integer PCM is
    // divided by 2^(bits-1), so every input step is represented exactly.
    std::size_t read(float* interleaved, std::size_t maxFrames) override;

    // The frame count the file's header gives, which a file cut short does
    // not hold (FLAC data that breaks off counts as ending there); 0 when
    // the header does not say.
    std::int64_t promisedFrames() const { return promised; }
    // "WAV, 24-bit PCM" and the like.
    std::string formatText() const;

  private:
    std::int64_t headerFrames() const;

    std::string shownName;
    SF_INFO info{};
    SNDFILE* file = nullptr;
    std::int64_t promised = 0;
    std::int64_t framesRead = 0;
    bool brokenOff = false; // the data ended before the header's count
};
