// The top view of an editor, which owns the editor's native child window.
// Views reach their editor through it and have it repaint them at once.
#pragma once

#include "gui/GuiView.h"

class GuiFrame : public GuiView {
  public:
    // The GuiEditorBase that owns this frame.
    GuiEditorBase* ownerEditor() override;
    // Paints the child at once, or the whole frame when view is not a child.
    void repaintChild(GuiView* view);
};
