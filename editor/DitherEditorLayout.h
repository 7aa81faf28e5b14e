// Made by resources/make_artwork.py from the table it draws the artwork
// from; change that table and run the script, not this file (the artwork
// test fails while the two differ).
//
// The editor's bitmaps, where its about hot spot, its three text lines and
// its seven buttons sit, and what a click on each button sends to the
// effect. The buttons are in the order they are added to the frame (also
// the painting order; the frame looks for the button under a click from
// the last to the first).
#pragma once

#include <cstdint>

#include "core/DitherParameters.h"
#include "dsp/WordLengths.h"
#include "gui/GuiRect.h"

// The bitmaps are resources editorBackdropId to editorBackdropId +
// editorBitmapCount - 1.
constexpr std::int32_t editorBackdropId = 1001;
constexpr std::int32_t editorAboutId = 1002;
constexpr std::int32_t editorBitmapCount = 9;

constexpr GuiRect editorAboutHotSpot{11, 7, 82, 22};
constexpr GuiRect editorLineRects[] = {{20, 40, 170, 52}, {20, 60, 170, 72}, {15, 120, 105, 170}};

struct EditorButtonRow {
    std::int32_t tag;
    std::int32_t bitmapId;
    std::int32_t x;
    std::int32_t y;
    std::int32_t parameter;
    bool sendsOwnValue; // the button's new value; otherwise clickValue
    float clickValue;
};

constexpr EditorButtonRow editorButtons[] = {
    {2, 1007, 205, 40, ParamMode, false, 0.0f},
    {3, 1008, 205, 60, ParamMode, false, 1.0f},
    {1, 1009, 184, 92, ParamNullGuard, true, 0.0f},
    {4, 1003, 95, 122, ParamQuant, false, kWordLengths[0].clickValue},
    {5, 1004, 135, 122, ParamQuant, false, kWordLengths[1].clickValue},
    {6, 1005, 175, 122, ParamQuant, false, kWordLengths[2].clickValue},
    {7, 1006, 215, 122, ParamQuant, false, kWordLengths[3].clickValue},
};
constexpr std::int32_t editorButtonCount = std::int32_t(sizeof editorButtons / sizeof editorButtons[0]);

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
