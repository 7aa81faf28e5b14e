// Holds the desktop for one test: windows shown and read back, and the
// mouse pressed through the input queue, must not meet another test
// program's doing the same (ctest runs programs in parallel, all on one
// display). Every test that shows a window to capture it, or sends input,
// takes this lock for its duration.
#pragma once

#ifdef _WIN32

#include "gui/Windows.h"

class DesktopLock {
  public:
    DesktopLock();
    ~DesktopLock();
    DesktopLock(const DesktopLock&) = delete;
    DesktopLock& operator=(const DesktopLock&) = delete;

  private:
    HANDLE mutex;
};

#endif
