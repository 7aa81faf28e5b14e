#include "editor/GuiSplashPanel.h"

#include "editor/ControlObserver.h"
#include "gui/GuiBitmap.h"
#include "gui/GuiFrame.h"
#include "gui/PaintContext.h"

GuiSplashPanel::GuiSplashPanel(const GuiRect& bounds, ControlObserver* observer, std::int32_t tag,
                               GuiBitmap* bitmap, const GuiRect& displayRect, const GuiPoint& bitmapOffset)
    : GuiControl(bounds, observer, tag, bitmap), displayRect(displayRect), bitmapOffset(bitmapOffset)
{
}

GuiSplashPanel::~GuiSplashPanel() = default;

void GuiSplashPanel::paint(PaintContext& context)
{
    if (value != 0.0f && background) {
        if (transparent)
            background->blitKeyed(context, displayRect, bitmapOffset);
        else
            background->blit(context, displayRect, bitmapOffset);
    }
    setNeedsRepaint(false);
}

void GuiSplashPanel::onMouseDown(PaintContext& context, const GuiPoint& /*where*/)
{
    if (!acceptsMouse() || !(context.mouseButtons() & mouseLeft))
        return;
    if (ownerFrame)
        ownerFrame->beginTagEdit(tag);
    if (value == 0.0f) {
        // Shown only when there is a frame that takes the panel as its modal
        // child. Otherwise the panel stays hidden (value 0, own bounds), so
        // that no later click "hides" it into a savedSize never filled, nor
        // clears a modal child that belongs to another view.
        if (ownerFrame && ownerFrame->setModalChild(this)) {
            value = 1.0f;
            savedSize = bounds;
            bounds = displayRect; // directly: the panel paints itself below
            paint(context);
            if (observer)
                observer->controlChanged(context, this);
        }
    } else {
        value = 0.0f;
        bounds = savedSize;
        if (ownerFrame) {
            ownerFrame->setModalChild(nullptr);
            ownerFrame->paint(context); // the backdrop and every child over the image
        }
        if (observer)
            observer->controlChanged(context, this);
    }
    setNeedsRepaint(true);
    if (ownerFrame)
        ownerFrame->endTagEdit(tag);
}
