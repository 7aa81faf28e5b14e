// The frame's painting: the backdrop and the children straight into the
// window's device context, the idle repaint of stale views, and painting one
// child at once.
#include "gui/GuiFrame.h"

#include "gui/GuiBitmap.h"
#include "gui/PaintContext.h"
#include "gui/Windows.h"

namespace {

// Runs paint with a context on the frame window's own device context,
// released again afterwards.
template <typename Paint> void paintIntoWindow(GuiFrame& frame, Paint paint)
{
    HWND window = frame.nativeWindow();
    HDC deviceContext = GetDC(window);
    {
        PaintContext context(&frame, deviceContext, window);
        paint(context);
    }
    ReleaseDC(window, deviceContext);
}

} // namespace

void GuiFrame::paint(PaintContext& context)
{
    window.notYetPainted = false;
    if (backdropBitmap)
        backdropBitmap->blit(context, {0, 0, backdropBitmap->width, backdropBitmap->height}, {0, 0});
    for (std::int32_t index = 0; index < children.count; ++index)
        children.views[index]->paint(context);
    if (modal)
        modal->paint(context);
}

void GuiFrame::paintArea(PaintContext& context, const GuiRect& area)
{
    window.notYetPainted = false;
    if (backdropBitmap)
        backdropBitmap->blit(context, area, {area.left, area.top});
    for (std::int32_t index = 0; index < children.count; ++index) {
        GuiView* child = children.views[index];
        if (child->touchesArea(area))
            child->paintArea(context, area);
    }
    if (modal && modal->touchesArea(area))
        modal->paint(context);
}

void GuiFrame::repaintIfNeeded(PaintContext& context)
{
    if (!window.open)
        return;
    // While a modal child is up, it alone is brought up to date.
    if (modal) {
        modal->repaintIfNeeded(context);
        return;
    }
    if (needsRepaint()) {
        paint(context);
        setNeedsRepaint(false);
        return;
    }
    for (std::int32_t index = 0; index < children.count; ++index)
        children.views[index]->repaintIfNeeded(context);
}

bool GuiFrame::hasStaleViews()
{
    if (modal || needsRepaint())
        return true;
    for (std::int32_t index = 0; index < children.count; ++index) {
        if (children.views[index]->needsRepaint())
            return true;
    }
    return false;
}

void GuiFrame::repaintStale()
{
    // Idle repainting waits for the window's first real paint. Without a
    // window there is nothing to paint into: GetDC(null) is the whole screen.
    if (!window.open || window.notYetPainted || !window.handle)
        return;
    if (!hasStaleViews())
        return;
    paintIntoWindow(*this, [this](PaintContext& context) { repaintIfNeeded(context); });
}

void GuiFrame::repaintChild(GuiView* view)
{
    if (!window.handle)
        return;
    GuiView* target = view && hasChild(view) ? view : this;
    paintIntoWindow(*this, [target](PaintContext& context) { target->paint(context); });
}
