// The editor base that owns a window: it holds the editor's GuiFrame while
// the window is open, forwards keys, the wheel and idle time to it, and is
// the frame's owner: it reports the frame's parameter edits to the host and
// runs the throttled idle cycle that controls invoke during their mouse
// handling.
//
// User-interface thread, except showParameter, which runs on whatever thread
// the effect receives a parameter change on and only raises the refresh
// request.
#pragma once

#include <cstdint>

#include "gui/FrameOwner.h"
#include "host/EditorBase.h"
#include "host/ExtendedEffectBase.h"

class GuiFrame;

// The host's knob mode, kept for the whole module; nothing reads it.
extern std::int32_t knobMode;

class GuiEditorBase : public EditorBase, public FrameOwner {
  public:
    // The time from one full idle cycle to the next, in milliseconds.
    static constexpr std::uint32_t idleIntervalMs = 100;
    // An early call sleeps this long, so that a control's mouse loop that
    // asks for idle time on every pass does not spin the processor.
    static constexpr std::uint32_t earlySleepMs = 4;

    // effect may be null. OLE is the frame's business: it initialises OLE
    // for the drop target its window registers.
    explicit GuiEditorBase(ExtendedEffectBase* effect);

    std::int32_t queryRect(EditorRect** rectOut) override;
    std::int32_t openEditor(void* parent) override;
    void idleTick() override;
    std::int32_t keyDown(KeyEvent* key) override;
    std::int32_t keyUp(KeyEvent* key) override;
    std::int32_t applyKnobMode(std::int32_t mode) override;
    bool wheel(float distance) override;

    // The operations this level adds, in slot order. redraw keeps its slot;
    // nothing in Stipple calls it.

    // Called by the effect for every parameter change; requests a refresh.
    virtual void showParameter(std::int32_t index, float value);
    // Paints the whole frame at once; area is ignored.
    virtual void redraw(void* area);
    // Idle work at most every 100 ms, with a 4 ms sleep in between, then one
    // pending paint message and the host's idle request. Also the frame's
    // idle call.
    void runIdleCycle() override;

    // The frame's edit reports, as begin-edit and end-edit requests to the
    // host; nothing for an editor of no effect.
    void beginEdit(std::int32_t index) override;
    void endEdit(std::int32_t index) override;

    // The milliseconds that runIdleCycle still holds back at tick count now
    // before its next cycle at tick count next; 0 once that is due. Right
    // across the wrap of the 32-bit tick count.
    static std::uint32_t idleDelay(std::uint32_t now, std::uint32_t next);

    GuiFrame* frame;            // while the window is open; made and deleted by the derived editor
    std::uint32_t nextIdleTick; // tick count before which runIdleCycle holds back
    bool inIdleCycle;           // set while runIdleCycle waits on the host's idle request

  private:
    // The effect this editor belongs to; null for an editor of no effect.
    // The constructor only takes an extended effect, so the cast is exact.
    ExtendedEffectBase* owningEffect() const { return static_cast<ExtendedEffectBase*>(effect); }
};
