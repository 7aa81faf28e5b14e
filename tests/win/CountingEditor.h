// An editor on the window-owning bases that counts its idle ticks and
// refreshes and shows the protected fields, for the editor-base tests.
#pragma once

#include <cstdint>

#include "host/win/InfoEditorBase.h"

class CountingEditor : public InfoEditorBase {
  public:
    using InfoEditorBase::InfoEditorBase;

    void idleTick() override
    {
        ++idleTicks;
        InfoEditorBase::idleTick();
    }
    void refresh() override { ++refreshes; }

    std::int32_t pending() const { return refreshPending.load(); }
    void* parent() const { return parentWindow; }
    EditorRect* rectField() { return &rect; }

    int idleTicks = 0;
    int refreshes = 0;
};
