// The interface through which a control tells its owner (the plug-in's
// editor) that the user changed its value. Called on the user-interface
// thread, from inside the control's mouse handling, before the control
// reports the end of the edit to its frame.
#pragma once

class GuiControl;
class PaintContext;

class ControlObserver {
  public:
    // context: the drawing context of the mouse event that made the change.
    virtual void controlChanged(PaintContext& context, GuiControl* control) = 0;
};
