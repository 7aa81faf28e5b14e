// What a frame asks of the object that owns it (the window-owning editor
// base): to report the start and end of a user's edit of a parameter, and to
// run its throttled idle cycle while a control holds the mouse. The frame
// turns a control's tag into the parameter indices; keys and the wheel travel
// the other way, from the owner into the frame. User-interface thread only.
#pragma once

#include <cstdint>

class FrameOwner {
  public:
    virtual void beginEdit(std::int32_t index) = 0;
    virtual void endEdit(std::int32_t index) = 0;
    virtual void runIdleCycle() = 0;

  protected:
    ~FrameOwner() = default; // the owner is never deleted through this face
};
