// The frame's native child window: opening it inside the host's window, its
// drop target, and the window procedure that hands painting and clicks to
// the frame. User-interface thread only.
#include "gui/GuiFrame.h"

#include <new>

#include "gui/FrameDropTarget.h"
#include "gui/FrameWindowProc.h"
#include "gui/PaintContext.h"
#include "module/ModuleHandle.h"

namespace {

constexpr DWORD frameWindowStyle = WS_CHILD | WS_VISIBLE;

GuiFrame* frameOf(HWND window)
{
    return reinterpret_cast<GuiFrame*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT onPaint(GuiFrame& frame, HWND window, WPARAM wParam, LPARAM lParam)
{
    // Erasing is left to the default processing (the class brush).
    RECT update{};
    if (!GetUpdateRect(window, &update, FALSE))
        return DefWindowProcA(window, WM_PAINT, wParam, lParam);
    PAINTSTRUCT paint{};
    HDC deviceContext = BeginPaint(window, &paint);
    {
        PaintContext context(&frame, deviceContext, window);
        const RECT& area = paint.rcPaint;
        frame.paintArea(context, {area.left, area.top, area.right, area.bottom});
    }
    EndPaint(window, &paint);
    return 0;
}

LRESULT onButtonDown(GuiFrame& frame, HWND window, LPARAM lParam)
{
    // Both coordinates as unsigned 16-bit values.
    const GuiPoint where{LOWORD(lParam), HIWORD(lParam)};
    HDC deviceContext = GetDC(window);
    {
        PaintContext context(&frame, deviceContext, window);
        frame.onMouseDown(context, where);
    }
    ReleaseDC(window, deviceContext);
    return 0;
}

} // namespace

bool GuiFrame::openNativeWindow(HWND parent)
{
    if (!parent)
        return false;
    registerFrameClass();
    window.handle =
        CreateWindowExA(0, frameClassName(), "Window", frameWindowStyle, 0, 0, bounds.width(),
                        bounds.height(), parent, nullptr, static_cast<HINSTANCE>(moduleHandle), nullptr);
    if (!window.handle) {
        // Only a frame with a window gives its use of the class back.
        unregisterFrameClass();
        return false;
    }
    // The pointer-sized slot: the 32-bit one would cut a 64-bit frame pointer.
    SetWindowLongPtrA(window.handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    enableDropTarget(true);
    return true;
}

bool GuiFrame::enableDropTarget(bool flag)
{
    if (!window.dropTargetRegistered && !flag)
        return true;
    if (!window.handle)
        return false;
    if (flag) {
        // Held while OLE takes its own reference, so that a refused
        // registration deletes the target instead of leaking it.
        FrameDropTarget* target = new (std::nothrow) FrameDropTarget(this);
        if (!target)
            return false;
        target->AddRef();
        RegisterDragDrop(window.handle, target);
        target->Release();
        window.dropTargetRegistered = true;
    } else {
        RevokeDragDrop(window.handle);
        window.dropTargetRegistered = false;
    }
    return true;
}

void GuiFrame::onWindowDestroyed()
{
    window.open = false;
    enableDropTarget(false);
}

LRESULT CALLBACK frameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    GuiFrame* frame = frameOf(window);
    if (!frame)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_DESTROY:
        frame->onWindowDestroyed();
        break;
    case WM_PAINT:
        return onPaint(*frame, window, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        return onButtonDown(*frame, window, lParam);
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
