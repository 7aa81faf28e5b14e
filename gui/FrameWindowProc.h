// The window procedure of the frame window class (GuiFrameWindow.cpp), which
// the class registration (GuiFrameClass.cpp) names. Inside the toolkit only:
// it is the one frame declaration that needs the Windows API's types.
#pragma once

#include "gui/Windows.h"

LRESULT CALLBACK frameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
