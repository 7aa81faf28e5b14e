// Fixture for the editor's tests: the effect opened through the entry point
// linked into the test program, as a host opens it, with its editor; its
// requests to the host are recorded by the test host. Clicks press the real
// left mouse button (the controls read its state from Windows) while the
// desktop is held.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "editor/DitherEditor.h"
#include "editor/GuiTextSplashPanel.h"
#include "editor/GuiToggleButton.h"
#include "gui/GuiFrame.h"
#include "gui/PaintContext.h"
#include "support/DesktopLock.h"
#include "support/MouseInput.h"
#include "support/OpenEffect.h"
#include "support/StippleResources.h"
#include "tools/testhost/TestHost.h"

// One request of the host's log, as opcode, index and float value.
struct SeenRequest {
    HostOpcode opcode;
    std::int32_t index;
    float value;
    bool operator==(const SeenRequest& other) const
    {
        return opcode == other.opcode && index == other.index && value == other.value;
    }
};

inline std::ostream& operator<<(std::ostream& out, const SeenRequest& request)
{
    return out << "{" << static_cast<int>(request.opcode) << ", " << request.index << ", " << request.value
               << "}";
}

class DitherEditorFixture : public OpenEffect {
  protected:
    DitherEditorFixture() : OpenEffect(EffectSource::Linked) {}

    void SetUp() override
    {
        ASSERT_TRUE(useStippleResources()) << "Stipple.dll did not load";
        OpenEffect::SetUp();
        if (HasFatalFailure())
            return;
        auto* effect = static_cast<ExtendedEffectBase*>(static_cast<EffectBase*>(record->object));
        editor = static_cast<DitherEditor*>(effect->attachedEditor());
        ASSERT_NE(editor, nullptr);
    }
    std::intptr_t open(HWND parent = nullptr) { return dispatch(EffectOpcode::EditorAttach, 0, 0, parent); }
    void tick() { dispatch(EffectOpcode::EditorTick); }
    void setParameter(std::int32_t index, float value) { TestHost::setParameter(record, index, value); }

    // Normal, Low, NullGuard, 8, 16, 20, 24.
    std::vector<float> buttonValues() const
    {
        std::vector<float> values;
        for (GuiToggleButton* button :
             {editor->normalButton, editor->lowButton, editor->nullGuardButton, editor->bitButtons[0],
              editor->bitButtons[1], editor->bitButtons[2], editor->bitButtons[3]})
            values.push_back(button ? button->getValue() : -99.0f);
        return values;
    }

    // A left click on the control, in a context of the editor's frame.
    void click(GuiControl& control)
    {
        DesktopLock desktop;
        ASSERT_TRUE(pressMouse(MouseButton::left, true));
        {
            PaintContext context(editor->frame, nullptr, nullptr);
            control.onMouseDown(context, {1, 1});
        }
        ASSERT_TRUE(pressMouse(MouseButton::left, false));
    }

    // The edit and parameter requests since the last clear; the idle
    // requests of the editor's idle cycle are left out.
    std::vector<SeenRequest> editRequests() const
    {
        std::vector<SeenRequest> seen;
        for (const HostRequest& request : host.requests()) {
            const auto opcode = static_cast<HostOpcode>(request.opcode);
            if (opcode == HostOpcode::EditBegin || opcode == HostOpcode::EditEnd ||
                opcode == HostOpcode::ParameterChanged)
                seen.push_back({opcode, request.index, request.opt});
        }
        return seen;
    }

    DitherEditor* editor = nullptr;
};
