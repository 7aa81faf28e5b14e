/*
 * Draws a text bar that overwrites its own line by means of a carriage return. update can be
 * called as often as the caller likes, since it checks the clock and returns early when no redraw
 * is due.
 */
#include "tools/stipple/ProgressBar.h"

#include <algorithm>
#include <string>

namespace {

constexpr auto delayBeforeShowing = std::chrono::milliseconds(500);
constexpr auto redrawInterval = std::chrono::milliseconds(100);
constexpr int barWidth = 40;

} // namespace

// Dropping the terminal when the total is not positive also keeps update from dividing by zero.
ProgressBar::ProgressBar(std::ostream* terminal, std::int64_t totalFrames)
    : terminal(totalFrames > 0 ? terminal : nullptr), total(totalFrames), start(Clock::now()),
      lastDrawn(start)
{
}

ProgressBar::~ProgressBar()
{
    // The longest line, at 100%, takes 47 columns; 48 blanks cover it.
    if (shown)
        *terminal << '\r' << std::string(barWidth + 8, ' ') << '\r' << std::flush;
}

void ProgressBar::update(std::int64_t doneFrames)
{
    if (!terminal)
        return;
    Clock::time_point now = Clock::now();
    if (now - start < delayBeforeShowing || (shown && now - lastDrawn < redrawInterval))
        return;
    shown = true;
    lastDrawn = now;
    // Without the clamp, more frames than expected would make barWidth - filled negative.
    double share = std::clamp(static_cast<double>(doneFrames) / static_cast<double>(total), 0.0, 1.0);
    int filled = static_cast<int>(share * barWidth);
    *terminal << "\r[" << std::string(filled, '#') << std::string(barWidth - filled, '.') << "] "
              << static_cast<int>(share * 100.0) << "%" << std::flush;
}
