/*
 * Turns a button and a direction into one system input event.
 */
#ifdef _WIN32

#include "MouseInput.h"

#include "gui/Windows.h"

bool pressMouse(MouseButton button, bool down)
{
    // Rows follow the order of MouseButton, and column 1 is the press.
    static constexpr DWORD flags[][2] = {
        {MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN},
        {MOUSEEVENTF_MIDDLEUP, MOUSEEVENTF_MIDDLEDOWN},
        {MOUSEEVENTF_RIGHTUP, MOUSEEVENTF_RIGHTDOWN},
    };
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags[static_cast<int>(button)][down ? 1 : 0];
    return SendInput(1, &input, sizeof input) == 1;
}

#endif
