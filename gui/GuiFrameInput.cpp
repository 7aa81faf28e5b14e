// The frame's input routing: clicks, keys, drops and the wheel to its
// children, the cursor's position in the window, and the cursor shape.
#include "gui/GuiFrame.h"

#include "gui/PaintContext.h"

namespace {

// The system cursors of shapes 1 to 6, in shape order.
const LPCSTR systemCursors[] = {IDC_WAIT, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_SIZENESW, IDC_SIZENWSE};

} // namespace

void GuiFrame::onMouseDown(PaintContext& context, const GuiPoint& where)
{
    // A modal child takes every click, even those it does not contain.
    if (modalChild) {
        if (modalChild->containsPoint(where))
            modalChild->onMouseDown(context, where);
        return;
    }
    // Children added later lie on top.
    for (std::int32_t index = numChildren - 1; index >= 0; --index) {
        GuiView* child = children[index];
        if (child->acceptsMouse() && child->containsPoint(where)) {
            child->onMouseDown(context, where);
            return;
        }
    }
}

namespace {

// Asks the modal child, then every child from the top down, with one key
// operation; the first answer other than -1 wins.
template <typename Ask> std::int32_t askForKey(GuiFrame& frame, Ask ask)
{
    if (frame.modalChild) {
        const std::int32_t answer = ask(frame.modalChild);
        if (answer != -1)
            return answer;
    }
    for (std::int32_t index = frame.numChildren - 1; index >= 0; --index) {
        const std::int32_t answer = ask(frame.children[index]);
        if (answer != -1)
            return answer;
    }
    return -1;
}

} // namespace

std::int32_t GuiFrame::onKeyPressed(KeyEvent* key)
{
    return askForKey(*this, [key](GuiView* view) { return view->onKeyPressed(key); });
}

std::int32_t GuiFrame::onKeyReleased(KeyEvent* key)
{
    return askForKey(*this, [key](GuiView* view) { return view->onKeyReleased(key); });
}

bool GuiFrame::acceptDrop(char** items, std::int32_t count, DropKind kind, const GuiPoint& where)
{
    if (modalChild)
        return false;
    // A child that refuses passes the drop on to the one below it.
    for (std::int32_t index = numChildren - 1; index >= 0; --index) {
        GuiView* child = children[index];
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
    if (!nativeWindow)
        return false;
    HDC deviceContext = GetDC(nativeWindow);
    bool taken = false;
    {
        PaintContext own(this, deviceContext, nativeWindow);
        cursorLocation(position);
        taken = target->onScroll(&own, position, distance);
    }
    ReleaseDC(nativeWindow, deviceContext);
    return taken;
}

GuiView* GuiFrame::childUnderCursor()
{
    if (modalChild)
        return modalChild;
    GuiPoint position{};
    cursorLocation(position);
    // The wheel goes to the topmost child under the cursor, whether it takes
    // clicks or not.
    for (std::int32_t index = numChildren - 1; index >= 0; --index) {
        if (children[index]->bounds.contains(position))
            return children[index];
    }
    return nullptr;
}

bool GuiFrame::cursorLocation(GuiPoint& point)
{
    POINT cursor{};
    GetCursorPos(&cursor);
    point = {cursor.x, cursor.y};
    if (nativeWindow) {
        // The frame's window has no border, so its window rectangle is its
        // client area in screen coordinates.
        RECT window{};
        GetWindowRect(nativeWindow, &window);
        point.x -= window.left;
        point.y -= window.top;
    }
    return true;
}

void GuiFrame::setCursorShape(std::int32_t shape)
{
    if (!cursorSaved) {
        savedCursor = GetCursor();
        cursorSaved = true;
    }
    if (shape == shapeSaved) {
        SetCursor(savedCursor);
        return;
    }
    constexpr std::int32_t shapes = sizeof systemCursors / sizeof systemCursors[0];
    if (shape < shapeBusy || shape > shapes)
        return;
    SetCursor(LoadCursorA(nullptr, systemCursors[shape - shapeBusy]));
}
