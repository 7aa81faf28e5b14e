// The view's calls into its owner frame.
#include "gui/GuiFrame.h"

FrameOwner* GuiView::ownerEditor()
{
    return ownerFrame ? ownerFrame->ownerEditor() : nullptr;
}

void GuiView::repaintNow()
{
    if (ownerFrame)
        ownerFrame->repaintChild(this);
}
