// Where the editor's seven buttons sit and what a click on each sends to the
// effect, in the order they are added to the frame (also the painting
// order; the frame looks for the button under a click from the last to the
// first). Read only by the editor's implementation.
#pragma once

#include <cstdint>

#include "editor/DitherEditor.h"

struct EditorButtonRow {
    GuiToggleButton*& (*member)(DitherEditor&);
    std::int32_t tag;
    std::int32_t bitmapId;
    std::int32_t x;
    std::int32_t y;
    std::int32_t parameter;
    bool sendsOwnValue; // the button's new value; otherwise clickValue
    float clickValue;
};

// 0.33 and 0.66 are single-precision constants; the parameter set snaps
// them to the word-length steps 1 and 2.
constexpr EditorButtonRow editorButtons[] = {
    {[](DitherEditor& e) -> GuiToggleButton*& { return e.normalButton; }, 2, 1007, 205, 40, ParamMode, false,
     0.0f},
    {[](DitherEditor& e) -> GuiToggleButton*& { return e.lowButton; }, 3, 1008, 205, 60, ParamMode, false,
     1.0f},
    {[](DitherEditor& e) -> GuiToggleButton*& { return e.nullGuardButton; }, 1, 1009, 184, 92, ParamNullGuard,
     true, 0.0f},
    {[](DitherEditor& e) -> GuiToggleButton*& { return e.bitButtons[0]; }, 4, 1003, 95, 122, ParamQuant,
     false, 0.0f},
    {[](DitherEditor& e) -> GuiToggleButton*& { return e.bitButtons[1]; }, 5, 1004, 135, 122, ParamQuant,
     false, 0.33f},
    {[](DitherEditor& e) -> GuiToggleButton*& { return e.bitButtons[2]; }, 6, 1005, 175, 122, ParamQuant,
     false, 0.66f},
    {[](DitherEditor& e) -> GuiToggleButton*& { return e.bitButtons[3]; }, 7, 1006, 215, 122, ParamQuant,
     false, 1.0f},
};

// The row of the button with that tag; null for any other tag (0 is the
// about panel). The buttons' tags run from 1 to the number of buttons.
inline const EditorButtonRow* buttonRowForTag(std::int32_t tag)
{
    for (const EditorButtonRow& row : editorButtons) {
        if (row.tag == tag)
            return &row;
    }
    return nullptr;
}
constexpr std::int32_t editorButtonCount = std::int32_t(sizeof editorButtons / sizeof editorButtons[0]);
