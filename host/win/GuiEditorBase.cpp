#include "host/win/GuiEditorBase.h"

#include "gui/GuiFrame.h"
#include "gui/Windows.h"

std::int32_t knobMode = 0;

namespace {

constexpr std::int32_t kKeyNotHandled = -1;
// An early call that is still further than this from the next tick after
// its sleep does nothing more; a nearer one runs the cycle a little early.
constexpr std::uint32_t kEarlyRunMs = 50;

} // namespace

GuiEditorBase::GuiEditorBase(ExtendedEffectBase* owner)
    : EditorBase(owner), frame(nullptr), nextIdleTick(GetTickCount()), inIdleCycle(false)
{
}

std::uint32_t GuiEditorBase::idleDelay(std::uint32_t now, std::uint32_t next)
{
    // nextIdleTick is never set further ahead than one interval plus the
    // early sleep (a cycle that slept counts its interval from the tick
    // after the sleep, which the tick count may not have reached yet), so
    // any larger distance means it lies in the past. Taking the difference
    // keeps this right across the wrap of the 32-bit tick count; a plain
    // now < next would hold the cycle back for 49.7 days when the count
    // wraps within an interval of the last cycle.
    const std::uint32_t ahead = next - now;
    return ahead <= idleIntervalMs + earlySleepMs ? ahead : 0;
}

std::int32_t GuiEditorBase::queryRect(EditorRect** rectOut)
{
    if (rectOut == nullptr)
        return 0;
    *rectOut = &rect;
    return 1;
}

std::int32_t GuiEditorBase::openEditor(void* parent)
{
    requestRefresh();
    return EditorBase::openEditor(parent);
}

void GuiEditorBase::idleTick()
{
    // The host's idle tick from inside our own hostIdle request does no
    // work; a pending refresh waits for the next tick.
    if (inIdleCycle)
        return;
    EditorBase::idleTick();
    if (frame != nullptr)
        frame->repaintStale();
}

std::int32_t GuiEditorBase::keyDown(KeyEvent* key)
{
    return frame != nullptr ? frame->onKeyPressed(key) : kKeyNotHandled;
}

std::int32_t GuiEditorBase::keyUp(KeyEvent* key)
{
    return frame != nullptr ? frame->onKeyReleased(key) : kKeyNotHandled;
}

std::int32_t GuiEditorBase::applyKnobMode(std::int32_t mode)
{
    knobMode = mode;
    return 1;
}

bool GuiEditorBase::wheel(float distance)
{
    return frame != nullptr && frame->onScroll(nullptr, GuiPoint{0, 0}, distance);
}

void GuiEditorBase::showParameter(std::int32_t, float)
{
    requestRefresh();
}

void GuiEditorBase::redraw(void*)
{
    if (frame != nullptr)
        frame->repaintChild(nullptr);
}

void GuiEditorBase::beginEdit(std::int32_t index)
{
    if (ExtendedEffectBase* owner = owningEffect())
        owner->beginParameterEdit(index);
}

void GuiEditorBase::endEdit(std::int32_t index)
{
    if (ExtendedEffectBase* owner = owningEffect())
        owner->endParameterEdit(index);
}

void GuiEditorBase::runIdleCycle()
{
    std::uint32_t now = GetTickCount();
    const std::uint32_t delay = idleDelay(now, nextIdleTick);
    if (delay > 0) {
        Sleep(earlySleepMs);
        now += earlySleepMs;
        if (delay > earlySleepMs + kEarlyRunMs)
            return;
    }

    idleTick();

    // One pending paint of any window of this thread, so that a control
    // held by the mouse still sees the editor repainted.
    MSG message;
    if (PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessageA(&message);

    nextIdleTick = now + idleIntervalMs;

    inIdleCycle = true;
    if (effect != nullptr)
        effect->hostIdle();
    inIdleCycle = false;
}
