// Where the audio comes from: a file, or the built-in test signal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class AudioSource {
  public:
    virtual ~AudioSource() = default;

    virtual int channels() const = 0;
    virtual int sampleRate() const = 0;
    virtual std::int64_t frames() const = 0;
    // What the user knows this audio by, for messages and the report.
    virtual std::string name() const = 0;
    // Reads up to maxFrames interleaved frames; answers how many, 0 at the end.
    virtual std::size_t read(float* interleaved, std::size_t maxFrames) = 0;
};
