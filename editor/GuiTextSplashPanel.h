// A splash panel that also writes three text lines over its image, in
// Arial 10 px on a transparent background. The texts are neither owned nor
// copied, so the panel always shows their current content.
// User-interface thread.
#pragma once

#include "editor/GuiSplashPanel.h"
#include "gui/GuiColor.h"

class GuiTextSplashPanel : public GuiSplashPanel {
  public:
    GuiTextSplashPanel(const GuiRect& bounds, ControlObserver* observer, std::int32_t tag, GuiBitmap* bitmap,
                       const GuiRect& displayRect, const GuiPoint& bitmapOffset);
    ~GuiTextSplashPanel() override;

    // Paints nothing at all while hidden; the lines are written only when
    // the first and the third are set (an absent second line is skipped).
    void paint(PaintContext& context) override;

    // Any line may be null.
    void setTextLines(const char* line1, const char* line2, const char* line3, const GuiRect& rect1,
                      const GuiRect& rect2, const GuiRect& rect3);
    void setTextColor(GuiColor color) { textColor = color; }

    static constexpr int lineCount = 3;
    const char* textLines[lineCount] = {nullptr, nullptr, nullptr};
    GuiRect lineRects[lineCount] = {};
    GuiColor textColor{0, 0, 0, 0};
};
