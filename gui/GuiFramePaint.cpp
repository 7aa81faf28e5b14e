// The frame's painting: the backdrop and the children straight into the
// window's device context, the idle repaint of stale views, and painting one
// child at once.
#include "gui/GuiFrame.h"

#include "gui/GuiBitmap.h"
#include "gui/PaintContext.h"

namespace {

// Runs paint with a context on the window's own device context, released
// again afterwards.
template <typename Paint> void paintIntoWindow(GuiFrame& frame, Paint paint)
{
    HDC deviceContext = GetDC(frame.nativeWindow);
    {
        PaintContext context(&frame, deviceContext, frame.nativeWindow);
        paint(context);
    }
    ReleaseDC(frame.nativeWindow, deviceContext);
}

} // namespace

void GuiFrame::paint(PaintContext& context)
{
    notYetPainted = false;
    if (backdrop)
        backdrop->blit(context, {0, 0, backdrop->width, backdrop->height}, {0, 0});
    for (std::int32_t index = 0; index < numChildren; ++index)
        children[index]->paint(context);
    if (modalChild)
        modalChild->paint(context);
}

void GuiFrame::paintArea(PaintContext& context, const GuiRect& area)
{
    notYetPainted = false;
    if (backdrop)
        backdrop->blit(context, area, {area.left, area.top});
    for (std::int32_t index = 0; index < numChildren; ++index) {
        GuiView* child = children[index];
        if (child->touchesArea(area))
            child->paintArea(context, area);
    }
    if (modalChild && modalChild->touchesArea(area))
        modalChild->paint(context);
}

void GuiFrame::repaintIfNeeded(PaintContext& context)
{
    if (!isOpen)
        return;
    // While a modal child is up, it alone is brought up to date.
    if (modalChild) {
        modalChild->repaintIfNeeded(context);
        return;
    }
    if (needsRepaint()) {
        paint(context);
        setNeedsRepaint(false);
        return;
    }
    for (std::int32_t index = 0; index < numChildren; ++index)
        children[index]->repaintIfNeeded(context);
}

bool GuiFrame::hasStaleViews()
{
    if (modalChild || needsRepaint())
        return true;
    for (std::int32_t index = 0; index < numChildren; ++index) {
        if (children[index]->needsRepaint())
            return true;
    }
    return false;
}

void GuiFrame::repaintStale()
{
    // Idle repainting waits for the window's first real paint. Without a
    // window there is nothing to paint into: GetDC(null) is the whole screen.
    if (!isOpen || notYetPainted || !nativeWindow)
        return;
    if (!hasStaleViews())
        return;
    paintIntoWindow(*this, [this](PaintContext& context) { repaintIfNeeded(context); });
}

void GuiFrame::repaintChild(GuiView* view)
{
    if (!nativeWindow)
        return;
    GuiView* target = view && hasChild(view) ? view : this;
    paintIntoWindow(*this, [target](PaintContext& context) { target->paint(context); });
}
