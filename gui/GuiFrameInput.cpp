// The frame's input routing: clicks, keys, drops and the wheel to its
// children, the cursor's position in the window, and the cursor shape.
#include "gui/GuiFrame.h"

#include "gui/PaintContext.h"
#include "gui/Windows.h"

namespace {

// The system cursors of shapes 1 to 6, in shape order.
const LPCSTR systemCursors[] = {IDC_WAIT, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_SIZENESW, IDC_SIZENWSE};

} // namespace

void GuiFrame::onMouseDown(PaintContext& context, const GuiPoint& where)
{
    // A modal child takes every click, even those it does not contain.
    if (modal) {
        if (modal->containsPoint(where))
            modal->onMouseDown(context, where);
        return;
    }
    // Children added later lie on top.
    for (std::int32_t index = children.count - 1; index >= 0; --index) {
        GuiView* child = children.views[index];
        if (child->acceptsMouse() && child->containsPoint(where)) {
            child->onMouseDown(context, where);
            return;
        }
    }
}

// Asks the modal child, then every child from the top down, with one key
// operation; the first answer other than -1 wins.
std::int32_t GuiFrame::askForKey(KeyEvent* key, std::int32_t (GuiView::*ask)(KeyEvent*))
{
    if (modal) {
        const std::int32_t answer = (modal->*ask)(key);
        if (answer != -1)
            return answer;
    }
    for (std::int32_t index = children.count - 1; index >= 0; --index) {
        const std::int32_t answer = (children.views[index]->*ask)(key);
        if (answer != -1)
            return answer;
    }
    return -1;
}

std::int32_t GuiFrame::onKeyPressed(KeyEvent* key)
{
    return askForKey(key, &GuiView::onKeyPressed);
}

std::int32_t GuiFrame::onKeyReleased(KeyEvent* key)
{
    return askForKey(key, &GuiView::onKeyReleased);
}

bool GuiFrame::acceptDrop(char** items, std::int32_t count, DropKind kind, const GuiPoint& where)
{
    if (modal)
        return false;
    // A child that refuses passes the drop on to the one below it.
    for (std::int32_t index = children.count - 1; index >= 0; --index) {
        GuiView* child = children.views[index];
        if (child->acceptsMouse() && child->bounds.contains(where) &&
            child->acceptDrop(items, count, kind, where))
            return true;
    }
    return false;
}

bool GuiFrame::onScroll(PaintContext* context, const GuiPoint& /*where*/, float distance)
{
    GuiView* target = childUnderCursor();
    if (!target)
        return false;
    GuiPoint position{};
    if (context) {
        cursorLocation(position);
        return target->onScroll(context, position, distance);
    }
    // Without a window there is no device context to lend the child.
    if (!window.handle)
        return false;
    HDC deviceContext = GetDC(window.handle);
    bool taken = false;
    {
        PaintContext own(this, deviceContext, window.handle);
        cursorLocation(position);
        taken = target->onScroll(&own, position, distance);
    }
    ReleaseDC(window.handle, deviceContext);
    return taken;
}

GuiView* GuiFrame::childUnderCursor()
{
    if (modal)
        return modal;
    GuiPoint position{};
    cursorLocation(position);
    // The wheel goes to the topmost child under the cursor, whether it takes
    // clicks or not.
    for (std::int32_t index = children.count - 1; index >= 0; --index) {
        if (children.views[index]->bounds.contains(position))
            return children.views[index];
    }
    return nullptr;
}

bool GuiFrame::cursorLocation(GuiPoint& point)
{
    POINT cursor{};
    GetCursorPos(&cursor);
    point = {cursor.x, cursor.y};
    if (window.handle) {
        // The frame's window has no border, so its window rectangle is its
        // client area in screen coordinates.
        RECT area{};
        GetWindowRect(window.handle, &area);
        point.x -= area.left;
        point.y -= area.top;
    }
    return true;
}

void GuiFrame::setCursorShape(std::int32_t shape)
{
    if (!cursor.taken) {
        cursor.saved = GetCursor();
        cursor.taken = true;
    }
    if (shape == shapeSaved) {
        SetCursor(cursor.saved);
        return;
    }
    constexpr std::int32_t shapes = sizeof systemCursors / sizeof systemCursors[0];
    if (shape < shapeBusy || shape > shapes)
        return;
    SetCursor(LoadCursorA(nullptr, systemCursors[shape - shapeBusy]));
}
