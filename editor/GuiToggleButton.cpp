#include "editor/GuiToggleButton.h"

#include <cmath>

#include "editor/ControlObserver.h"
#include "gui/GuiBitmap.h"
#include "gui/GuiFrame.h"
#include "gui/PaintContext.h"

GuiToggleButton::GuiToggleButton(const GuiRect& bounds, ControlObserver* observer, std::int32_t tag,
                                 GuiBitmap* bitmap)
    : GuiControl(bounds, observer, tag, bitmap)
{
}

GuiToggleButton::~GuiToggleButton() = default;

void GuiToggleButton::paint(PaintContext& context)
{
    if (background) {
        // The bitmap holds the off look above the on look.
        const std::int32_t offset = value == 0.0f ? 0 : background->height / 2;
        const GuiPoint source{0, offset};
        if (transparent)
            background->blitKeyed(context, bounds, source);
        else
            background->blit(context, bounds, source);
    }
    setNeedsRepaint(false);
}

void GuiToggleButton::onMouseDown(PaintContext& context, const GuiPoint& /*where*/)
{
    if (!acceptsMouse() || !(context.mouseButtons() & mouseLeft))
        return;
    if (ownerFrame)
        ownerFrame->beginTagEdit(tag);
    // Whole part toward zero, in floating point so that no value (however
    // large, or NaN) goes through an out-of-range integer conversion.
    value = std::trunc(value) != 0.0f ? 0.0f : 1.0f;
    runEditorIdle();
    if (observer)
        observer->controlChanged(context, this);
    if (ownerFrame)
        ownerFrame->endTagEdit(tag);
}
