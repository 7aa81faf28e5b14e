/*
 * Keeps a control's value and the bookkeeping that decides when it is due for painting. setValue
 * changes value alone, so needsRepaint sees it differ from drawnValue; setNeedsRepaint(false),
 * which GuiSplashPanel calls at the end of its paint, makes the two equal again. The background's
 * reference is taken in the constructor, swapped in setBackground and dropped in the destructor.
 */
#include "editor/GuiControl.h"

#include "gui/GuiBitmap.h"
#include "gui/GuiFrame.h"

GuiControl::GuiControl(const GuiRect& bounds, ControlObserver* observer, std::int32_t tag,
                       GuiBitmap* background)
    : GuiView(bounds), observer(observer), tag(tag), background(background)
{
    if (background)
        background->retain();
}

GuiControl::~GuiControl()
{
    if (background)
        background->release();
}

bool GuiControl::needsRepaint()
{
    // Exact comparison: any stored value other than the painted one is due.
    return drawnValue != value || repaintPending;
}

void GuiControl::setNeedsRepaint(bool flag)
{
    // The flag keeps the control due even if a later setValue stores the very drawnValue chosen
    // below.
    repaintPending = flag;
    // Value 1 gives drawnValue -1; value -1 gives 0.
    if (flag)
        drawnValue = value == -1.0f ? 0.0f : -1.0f; // anything but value
    else
        drawnValue = value;
}

void GuiControl::runEditorIdle()
{
    if (ownerFrame)
        ownerFrame->runEditorIdle();
}

void GuiControl::setValue(float newValue)
{
    value = newValue;
}

float GuiControl::getValue()
{
    return value;
}

void GuiControl::setMin(float newMin)
{
    min = newMin;
}

float GuiControl::getMin()
{
    return min;
}

void GuiControl::setMax(float newMax)
{
    max = newMax;
}

float GuiControl::getMax()
{
    return max;
}

void GuiControl::setDrawnValue(float newValue)
{
    drawnValue = newValue;
}

float GuiControl::getDrawnValue()
{
    return drawnValue;
}

void GuiControl::setDefaultValue(float newValue)
{
    defaultValue = newValue;
}

float GuiControl::getDefaultValue()
{
    return defaultValue;
}

void GuiControl::setTag(std::int32_t newTag)
{
    tag = newTag;
}

void GuiControl::setBackground(GuiBitmap* bitmap)
{
    // Retain before releasing, so handing back the bitmap already held never
    // lets its count touch zero.
    if (bitmap)
        bitmap->retain();
    if (background)
        background->release();
    background = bitmap;
}

GuiBitmap* GuiControl::getBackground()
{
    return background;
}

void GuiControl::clampValue()
{
    // If min lies above max, a value over max becomes max and is not tested against min.
    if (value > max)
        value = max;
    else if (value < min)
        value = min;
}
