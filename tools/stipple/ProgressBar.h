// A progress bar on the terminal for runs that take a while. It appears only
// once a run has lasted half a second, redraws at most ten times a second,
// and wipes itself when the run ends.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>

class ProgressBar {
  public:
    // terminal: standard error when it is a terminal and the user did not
    // ask for quiet; null for no bar. totalFrames 0: unknown, no bar.
    ProgressBar(std::ostream* terminal, std::int64_t totalFrames);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void update(std::int64_t doneFrames);

  private:
    using Clock = std::chrono::steady_clock;

    std::ostream* terminal;
    bool shown = false;
    std::int64_t total;
    Clock::time_point start;
    Clock::time_point lastDrawn;
};
