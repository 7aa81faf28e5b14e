// The frame window class: one registration for every frame of the module,
// counted, and named after the module's instance handle, so that another
// module loaded into the same host registers a class of its own.
// User-interface thread only.
#include "gui/GuiFrame.h"

#include <cstdint>
#include <cstdio>

#include "gui/FrameWindowProc.h"
#include "gui/PaintContext.h"
#include "module/ModuleHandle.h"

namespace {

// The class style of the frame window. No CS_DBLCLKS: a quick
// second click arrives as another button-down.
constexpr UINT frameClassStyle = CS_GLOBALCLASS;

std::int32_t classUsers = 0;
char className[GuiFrame::classNameCapacity] = "";

} // namespace

void GuiFrame::formatClassName(char (&name)[classNameCapacity], const void* instance)
{
    // Eight digits: the low 32 bits of the handle, which is all a 32-bit
    // module's handle has.
    const auto low = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(instance) & 0xFFFFFFFFu);
    std::snprintf(name, classNameCapacity, "Plugin%08x", low);
}

const char* GuiFrame::frameClassName()
{
    return className;
}

bool GuiFrame::registerFrameClass()
{
    if (classUsers++ > 0)
        return true;
    formatClassName(className, moduleHandle);
    WNDCLASSA windowClass{};
    windowClass.style = frameClassStyle;
    windowClass.lpfnWndProc = frameWindowProc;
    windowClass.hInstance = static_cast<HINSTANCE>(moduleHandle);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    swapMouseButtons = GetSystemMetrics(SM_SWAPBUTTON) > 0;
    return true;
}

void GuiFrame::unregisterFrameClass()
{
    if (--classUsers == 0)
        UnregisterClassA(className, static_cast<HINSTANCE>(moduleHandle));
}
