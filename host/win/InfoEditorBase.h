// The editor base with three information lines, which the plug-in's editor
// shows on its about panel.
#pragma once

#include <cstdint>

#include "host/win/GuiEditorBase.h"

class InfoEditorBase : public GuiEditorBase {
  public:
    static constexpr std::int32_t lineCount = 3;
    static constexpr std::int32_t lineCapacity = 64;

    // Every line starts as "????????????".
    explicit InfoEditorBase(ExtendedEffectBase* effect);

    // The operations this level adds, in slot order. queryValue keeps its
    // slot; nothing in Stipple calls it.

    virtual float queryValue(std::int32_t index);
    // Each text replaces its line only when it is shorter than 63
    // characters; null or longer texts leave their line as it is.
    virtual void setInfoLines(const char* first, const char* second, const char* third);

    char infoLines[lineCount][lineCapacity];
};
