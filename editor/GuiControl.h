// The base of views that carry a value: the value with its range and
// default, a tag that tells controls apart, the observer told of user
// changes, and one background bitmap. A control is due for repainting as
// soon as its value differs from the value it last painted, so values stored
// from outside reach the screen at the frame's next idle repaint without any
// further call. It paints nothing itself and reacts to no input.
//
// User-interface thread only, setValue included: the plug-in's editor keeps
// values that arrive on other threads aside and stores them here itself, so
// value and drawnValue are plain floats. The setters only store: none
// paints, clamps, notifies or raises the repaint flag.
#pragma once

#include <cstdint>

#include "gui/GuiView.h"

class ControlObserver;
class GuiBitmap;

class GuiControl : public GuiView {
  public:
    // observer and background may be null; the control retains the
    // background. value 0, range 0 to 1, default 0.5, drawn value 1 (so a new
    // control is due for its first painting).
    GuiControl(const GuiRect& bounds, ControlObserver* observer, std::int32_t tag, GuiBitmap* background);
    // Releases the background.
    ~GuiControl() override;

    void paint(PaintContext& context) override = 0;
    // True when the value differs from the painted one or the flag is set.
    bool needsRepaint() override;
    // true also moves drawnValue away from value; false records value as
    // painted.
    void setNeedsRepaint(bool flag) override;

    // The control's own virtual operations, in slot order.

    // Lets the owner frame's editor run its idle cycle; nothing outside a
    // frame.
    virtual void runEditorIdle();
    // Stores any value, one outside the range too.
    virtual void setValue(float newValue);
    virtual float getValue();
    virtual void setMin(float newMin);
    virtual float getMin();
    virtual void setMax(float newMax);
    virtual float getMax();
    virtual void setDrawnValue(float newValue);
    virtual float getDrawnValue();
    virtual void setDefaultValue(float newValue);
    virtual float getDefaultValue();
    virtual void setTag(std::int32_t newTag);
    // Holds exactly one reference to the new bitmap (if any) and none to the
    // old one; the bitmap already held keeps its single reference.
    virtual void setBackground(GuiBitmap* bitmap);
    virtual GuiBitmap* getBackground();
    // Brings value into [min, max].
    virtual void clampValue();

    std::int32_t getTag() const { return tag; }

    ControlObserver* observer; // not owned
    std::int32_t tag;
    float drawnValue = 1.0f;
    float defaultValue = 0.5f;
    float value = 0.0f;
    float min = 0.0f;
    float max = 1.0f;
    GuiBitmap* background; // one reference held
};
