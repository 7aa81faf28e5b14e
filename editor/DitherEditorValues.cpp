// Parameter values between the editor's buttons and the effect: what the
// effect shows, and what a click sends.
#include <limits>

#include "editor/DitherEditor.h"
#include "editor/DitherEditorLayout.h"
#include "editor/GuiToggleButton.h"

void DitherEditor::showParameter(std::int32_t index, float value)
{
    if (index >= 0 && index < kDitherParameterCount) {
        // Release pairs with the acquire in applyShownValues: the value is
        // there before the flag says so.
        shownValues[index].value.store(value, std::memory_order_relaxed);
        shownValues[index].fresh.store(true, std::memory_order_release);
    }
    requestRefresh();
}

void DitherEditor::refresh()
{
    applyShownValues();
}

void DitherEditor::applyShownValues()
{
    for (std::int32_t index = 0; index < kDitherParameterCount; ++index) {
        // A value stored after the exchange raises the flag again and is
        // taken next time, so the last value shown always reaches the
        // buttons.
        ShownValue& shown = shownValues[index];
        if (shown.fresh.exchange(false, std::memory_order_acquire))
            showOnButtons(index, shown.value.load(std::memory_order_relaxed));
    }
}

void DitherEditor::discardShownValues()
{
    // An exchange, not a store: a value shown on another thread while the
    // caller then reads the parameter set either is seen by that read or
    // keeps its flag raised, so it cannot be lost.
    for (ShownValue& shown : shownValues)
        shown.fresh.exchange(false, std::memory_order_acq_rel);
}

void DitherEditor::showOnButtons(std::int32_t index, float value)
{
    switch (index) {
    case ParamNullGuard:
        if (nullGuardButton)
            nullGuardButton->setValue(value);
        break;
    case ParamMode:
        if (normalButton && lowButton) {
            normalButton->setValue(1.0f - value);
            lowButton->setValue(value);
        }
        break;
    case ParamQuant:
        showQuant(value);
        break;
    default:
        break;
    }
}

void DitherEditor::showQuant(float quant)
{
    for (GuiToggleButton* button : bitButtons) {
        if (!button)
            return;
    }
    // The word length whose band holds the value lights its button; a value
    // on a band's bound lights nothing and leaves the buttons as they are.
    for (std::int32_t lit = 0; lit < bitButtonCount; ++lit) {
        const float above =
            lit > 0 ? kWordLengths[lit - 1].lightsBelow : -std::numeric_limits<float>::infinity();
        if (above < quant && quant < kWordLengths[lit].lightsBelow) {
            for (std::int32_t i = 0; i < bitButtonCount; ++i)
                bitButtons[i]->setValue(i == lit ? 1.0f : 0.0f);
            return;
        }
    }
}

void DitherEditor::controlChanged(PaintContext& context, GuiControl* control)
{
    if (!control)
        return;
    const EditorButtonRow* row = buttonRowForTag(control->getTag());
    if (row && effect)
        effect->setParameterAndNotify(row->parameter,
                                      row->sendsOwnValue ? control->getValue() : row->clickValue);
    // The effect has shown the value it received; the buttons take it now,
    // so that the clicked one shows the outcome at once.
    applyShownValues();
    control->repaintIfNeeded(context);
}
