// A progress bar on the terminal for runs that take a while. It appears only
// once a run has lasted half a second, redraws at most ten times a second,
// and wipes itself when the run ends.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>

class ProgressBar {
  public:
    // enabled: standard error is a terminal and the user did not ask for quiet.
    ProgressBar(std::ostream& terminal, bool enabled, std::int64_t totalFrames);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void update(std::int64_t doneFrames);

  private:
    using Clock = std::chrono::steady_clock;

    std::ostream& terminal;
    bool enabled;
    bool shown = false;
    std::int64_t total;
    Clock::time_point start;
    Clock::time_point lastDrawn;
};
