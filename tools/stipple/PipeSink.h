// A pipe as libsndfile's output, for the formats that stream (FLAC).
// libsndfile's own pipe output lets the encoder, at the end, append the
// header update it could not seek back to: bytes after the last frame that
// spoil the stream. Here a seek away from the end is granted, and what is
// written there is dropped, so the stream ends with its last frame.
#pragma once

#include <sndfile.h>
#include <string>

class PipeSink {
  public:
    explicit PipeSink(int fd) : fd(fd) {}

    // The callbacks; the user data is the PipeSink.
    static SF_VIRTUAL_IO callbacks();
    // The system error of the first write that failed, 0 when none did.
    int failure() const { return error; }

  private:
    int fd;
    sf_count_t end = 0;      // bytes sent down the pipe
    sf_count_t position = 0; // where libsndfile believes it is
    int error = 0;
};
