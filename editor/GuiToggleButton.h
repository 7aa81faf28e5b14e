// A two-state button drawn from a bitmap that holds both looks one above the
// other: the upper half when the value is exactly 0, the lower half (the on
// look) otherwise. A left click flips the value between 0 and 1 inside a
// begin-edit/end-edit bracket, runs the editor's idle cycle and tells the
// observer. User-interface thread.
#pragma once

#include "editor/GuiControl.h"

class GuiToggleButton : public GuiControl {
  public:
    // bounds: the bitmap's width by half its height.
    GuiToggleButton(const GuiRect& bounds, ControlObserver* observer, std::int32_t tag, GuiBitmap* bitmap);
    ~GuiToggleButton() override;

    void paint(PaintContext& context) override;
    // Left button only; the point is not used.
    void onMouseDown(PaintContext& context, const GuiPoint& where) override;
};
