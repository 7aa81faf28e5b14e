/*
 * Creates a bare popup window from a class registered on first use, and drains the thread's
 * message queue on request.
 */
#ifdef _WIN32

#include "HostWindow.h"

namespace {

constexpr const char* hostClassName = "StippleTestHostWindow";

void registerHostClass()
{
    // Registered once for the program and kept: several host windows may be
    // alive at a time.
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        windowClass.lpszClassName = hostClassName;
        return RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
}

} // namespace

HostWindow::HostWindow(std::int32_t width, std::int32_t height, bool shown, std::int32_t x, std::int32_t y)
{
    registerHostClass();
    // WS_CLIPCHILDREN keeps the black background from being painted over the editor's child
    // window.
    const DWORD style = WS_POPUP | WS_CLIPCHILDREN | (shown ? WS_VISIBLE : 0);
    window = CreateWindowExA(shown ? WS_EX_TOPMOST : 0, hostClassName, "Host", style, x, y, width, height,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

HostWindow::~HostWindow()
{
    // A test may have destroyed the window itself already.
    if (IsWindow(window))
        DestroyWindow(window);
}

void pumpMessages()
{
    // Twenty rounds with 10 ms pauses take at least 200 ms, which gives messages that arrive late
    // a chance to be handled too.
    for (int round = 0; round < 20; ++round) {
        MSG message;
        // The null window filter takes messages for every window of this thread, child windows
        // included.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        Sleep(10);
    }
}

#endif
