// Mouse buttons pressed and released through the system's input queue, which
// is what the asynchronous key state (and so the toolkit's mouseButtons)
// reports. Hold a DesktopLock around a press and its release.
#pragma once

#ifdef _WIN32

enum class MouseButton { left, middle, right };

// One press (down) or release of the physical button; false when the system
// did not take the event.
bool pressMouse(MouseButton button, bool down);

#endif
