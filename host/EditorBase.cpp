#include "host/EditorBase.h"

#include "host/EffectBase.h"

namespace {

constexpr std::int32_t kKeyNotHandled = -1;

} // namespace

EditorBase::EditorBase(EffectBase* owner) : effect(owner), parentWindow(nullptr), refreshPending(0), rect{}
{
    if (owner == nullptr)
        return;
    owner->editor = this;
    owner->setFlag(FlagHasEditor, true);
}

EditorBase::~EditorBase() = default;

std::int32_t EditorBase::queryRect(EditorRect** rectOut)
{
    if (rectOut != nullptr)
        *rectOut = nullptr;
    return 0;
}

std::int32_t EditorBase::openEditor(void* parent)
{
    parentWindow = parent;
    return 0;
}

void EditorBase::closeEditor() {}

void EditorBase::idleTick()
{
    // Taking the flag in one step keeps a request that arrives while the
    // refresh runs for the next tick. Acquire pairs with the release in
    // requestRefresh, so the refresh sees what was written before the
    // request.
    if (refreshPending.exchange(0, std::memory_order_acquire) == 0)
        return;
    refresh();
}

void EditorBase::refresh() {}

void EditorBase::requestRefresh()
{
    refreshPending.store(1, std::memory_order_release);
}

std::int32_t EditorBase::keyDown(KeyEvent*)
{
    return kKeyNotHandled;
}

std::int32_t EditorBase::keyUp(KeyEvent*)
{
    return kKeyNotHandled;
}

std::int32_t EditorBase::applyKnobMode(std::int32_t)
{
    return 0;
}

bool EditorBase::wheel(float)
{
    return false;
}
