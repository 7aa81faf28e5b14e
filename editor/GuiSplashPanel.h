// An overlay. Hidden (value 0) it occupies its small constructed rectangle
// and paints nothing, so the backdrop shows through; a left click makes it
// the frame's modal child, enlarges it to displayRect and paints its image
// there; the next left click hides it again, gives back its own bounds and
// has the frame repaint everything. User-interface thread.
#pragma once

#include "editor/GuiControl.h"

class GuiSplashPanel : public GuiControl {
  public:
    // bitmapOffset: the point of the bitmap drawn at displayRect's top left.
    GuiSplashPanel(const GuiRect& bounds, ControlObserver* observer, std::int32_t tag, GuiBitmap* bitmap,
                   const GuiRect& displayRect, const GuiPoint& bitmapOffset);
    ~GuiSplashPanel() override;

    void paint(PaintContext& context) override;
    // Left button only; the point is not used. A click that cannot make the
    // panel modal (no owner frame, or the frame refuses) leaves it hidden.
    void onMouseDown(PaintContext& context, const GuiPoint& where) override;

    GuiRect displayRect;
    GuiRect savedSize{0, 0, 0, 0}; // the panel's own bounds while it is shown
    GuiPoint bitmapOffset;
};
