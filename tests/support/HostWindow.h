// A top-level window standing in for the host's window that an editor's
// frame lives in: hidden, or shown topmost at a screen position (hold a
// DesktopLock while it is shown). pumpMessages hands the thread's pending
// messages (paints above all) to their windows.
#pragma once

#ifdef _WIN32

#include <cstdint>

#include "gui/Windows.h"

class HostWindow {
  public:
    // A borderless window whose client area starts at (x, y) on the screen.
    HostWindow(std::int32_t width, std::int32_t height, bool shown, std::int32_t x = 0, std::int32_t y = 0);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    HWND window;
};

// Dispatches the thread's pending messages for a few rounds, with short
// pauses, so that what was shown reaches the screen.
void pumpMessages();

#endif
