// The editor's life: construction, building the panel when the host opens
// it, and taking it down again.
#include "editor/DitherEditor.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "core/DitherEffect.h"
#include "editor/DitherEditorLayout.h"
#include "editor/GuiTextSplashPanel.h"
#include "editor/GuiToggleButton.h"
#include "gui/GuiFrame.h"
#include "host/EffectVersion.h"

DitherEditor::DitherEditor(DitherEffect* effect, DitherParameterSet& parameterSet)
    : InfoEditorBase(effect), parameterSet(parameterSet), bitmaps(backdropId, bitmapCount)
{
    rect.top = 0;
    rect.left = 0;
    rect.bottom = static_cast<std::int16_t>(bitmaps.heightOf(backdropId));
    rect.right = static_cast<std::int16_t>(bitmaps.widthOf(backdropId));
}

DitherEditor::~DitherEditor()
{
    // A frame left open would keep its window in the host's, with a window
    // procedure that reaches this editor after it is gone.
    if (frame)
        closeEditor();
}

std::int32_t DitherEditor::openEditor(void* parent)
{
    if (frame)
        closeEditor(); // the host attached again without detaching
    InfoEditorBase::openEditor(parent);

    const GuiRect panel{0, 0, bitmaps.widthOf(backdropId), bitmaps.heightOf(backdropId)};
    frame = new (std::nothrow) GuiFrame(panel, static_cast<HWND>(parent), this);
    if (!frame)
        return 0;
    frame->setBackdrop(bitmaps.bitmapFor(backdropId));

    const GuiRect aboutImage{0, 0, bitmaps.widthOf(aboutId), bitmaps.heightOf(aboutId)};
    aboutPanel = new (std::nothrow) GuiTextSplashPanel(
        editorAboutHotSpot, this, 0, bitmaps.bitmapFor(aboutId), aboutImage, GuiPoint{0, 0});
    if (!adopt(aboutPanel))
        return 0;
    infoLines[0][0] = '\0';
    infoLines[1][0] = '\0';
    std::snprintf(infoLines[2], sizeof infoLines[2], "Version: %s", kEffectVersionText);
    aboutPanel->setTextColor(colorBlack);
    aboutPanel->setTextLines(infoLines[0], infoLines[1], infoLines[2], editorLineRects[0], editorLineRects[1],
                             editorLineRects[2]);

    for (const EditorButtonRow& row : editorButtons)
        addToggleButton(buttonWithTag(row.tag), row.x, row.y, row.tag, row.bitmapId);

    // Values shown while the editor was closed are already in the set.
    discardShownValues();
    for (std::int32_t index = 0; index < kDitherParameterCount; ++index)
        showOnButtons(index, parameterSet.getNormalized(index));

    // In tag order: the first link sizes the frame's table for tag 1, so it
    // holds the entries 0 to 21.
    for (std::int32_t tag = 1; tag <= editorButtonCount; ++tag) {
        const EditorButtonRow* row = buttonRowForTag(tag);
        frame->linkTag(tag, 1, &row->parameter);
    }

    requestRefresh();
    return 1;
}

void DitherEditor::addToggleButton(GuiToggleButton*& member, std::int32_t x, std::int32_t y, std::int32_t tag,
                                   std::int32_t bitmapId)
{
    // The button shows one of the bitmap's two looks, stacked one above the
    // other.
    const std::int32_t width = bitmaps.widthOf(bitmapId);
    const std::int32_t halfHeight = bitmaps.heightOf(bitmapId) / 2;
    const GuiRect bounds{std::min(x, x + width), std::min(y, y + halfHeight), std::max(x, x + width),
                         std::max(y, y + halfHeight)};
    member = new (std::nothrow) GuiToggleButton(bounds, this, tag, bitmaps.bitmapFor(bitmapId));
    adopt(member);
}

template <typename Control> bool DitherEditor::adopt(Control*& control)
{
    if (!control)
        return false;
    // A frame whose list cannot grow does not take the control over.
    if (frame->addChild(control))
        return true;
    control->release();
    control = nullptr;
    return false;
}

void DitherEditor::closeEditor()
{
    delete frame;
    frame = nullptr;
    aboutPanel = nullptr;
    for (const EditorButtonRow& row : editorButtons)
        buttonWithTag(row.tag) = nullptr;
}

GuiToggleButton*& DitherEditor::buttonWithTag(std::int32_t tag)
{
    GuiToggleButton** const byTag[] = {&nullGuardButton, &normalButton,  &lowButton,    &bitButtons[0],
                                       &bitButtons[1],   &bitButtons[2], &bitButtons[3]};
    static_assert(sizeof byTag / sizeof byTag[0] == static_cast<std::size_t>(editorButtonCount),
                  "one member per button");
    return *byTag[tag - 1];
}

void DitherEditor::setParameterData(std::int32_t, const void*, std::int32_t, std::int32_t) {}
