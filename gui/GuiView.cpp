/*
 * Gives a view its default behaviour: it paints nothing and declines keys, drops and wheel
 * movements. A change of bounds only sets the repaint flag, and repaintIfNeeded later paints and
 * clears it. Views are shared by reference count, and release deletes the view when the count
 * reaches 0.
 */
#include "gui/GuiView.h"

GuiView::GuiView(const GuiRect& rect) : bounds(rect), mouseArea(rect) {}

GuiView::~GuiView() = default;

void GuiView::paint(PaintContext& /*context*/)
{
    setNeedsRepaint(false);
}

void GuiView::paintArea(PaintContext& context, const GuiRect& /*area*/)
{
    paint(context);
}

bool GuiView::touchesArea(const GuiRect& area)
{
    return bounds.meets(area);
}

void GuiView::onMouseDown(PaintContext& /*context*/, const GuiPoint& /*where*/) {}

void GuiView::repaintIfNeeded(PaintContext& context)
{
    if (needsRepaint()) {
        paint(context);
        // Cleared here as well, since an override of paint need not do it; a flag left set would
        // repaint the view on each idle pass.
        setNeedsRepaint(false);
    }
}

std::int32_t GuiView::onNotify(GuiView* /*sender*/, std::int32_t /*message*/)
{
    return 0;
}

std::int32_t GuiView::onKeyPressed(KeyEvent* /*key*/)
{
    // -1 means not taken, so GuiFrame::askForKey goes on to the next child; 0 would end its
    // search.
    return -1;
}

std::int32_t GuiView::onKeyReleased(KeyEvent* /*key*/)
{
    return -1;
}

bool GuiView::acceptDrop(char** /*items*/, std::int32_t /*count*/, DropKind /*kind*/,
                         const GuiPoint& /*where*/)
{
    return false;
}

bool GuiView::onScroll(PaintContext* /*context*/, const GuiPoint& /*where*/, float /*distance*/)
{
    return false;
}

void GuiView::focusLost(PaintContext& /*context*/) {}

void GuiView::focusGained(PaintContext& /*context*/) {}

bool GuiView::needsRepaint()
{
    return repaintPending;
}

void GuiView::setNeedsRepaint(bool flag)
{
    repaintPending = flag;
}

void GuiView::enableMouse(bool flag)
{
    mouseEnabled = flag;
}

bool GuiView::acceptsMouse()
{
    return mouseEnabled;
}

void GuiView::setMouseArea(const GuiRect& rect)
{
    mouseArea = rect;
}

GuiRect& GuiView::getMouseArea(GuiRect& rect)
{
    rect = mouseArea;
    // This is the caller's own rectangle, so changing it later leaves the view's area alone.
    return rect;
}

bool GuiView::containsPoint(const GuiPoint& where)
{
    return bounds.contains(where);
}

void GuiView::setTransparent(bool flag)
{
    transparent = flag;
}

bool GuiView::isTransparent()
{
    return transparent;
}

void GuiView::setBounds(const GuiRect& rect)
{
    bounds = rect;
    setNeedsRepaint(true);
}

GuiRect& GuiView::getBounds(GuiRect& rect)
{
    rect = bounds;
    return rect;
}

void GuiView::setOwnerFrame(GuiFrame* frame)
{
    ownerFrame = frame;
}

void GuiView::setOwnerView(GuiView* view)
{
    ownerView = view;
}

bool GuiView::onRemoved(GuiView* /*parent*/)
{
    return true;
}

bool GuiView::onAttached(GuiView* /*parent*/)
{
    return true;
}

void GuiView::release()
{
    // Stops a surplus release during destruction from starting a second delete. From 2 the count
    // drops to 1 and the view stays; from 1 it reaches 0 and the view goes.
    if (referenceCount <= 0)
        return;
    if (--referenceCount == 0)
        delete this;
}

void GuiView::retain()
{
    ++referenceCount;
}

std::int32_t GuiView::refCount()
{
    return referenceCount;
}
