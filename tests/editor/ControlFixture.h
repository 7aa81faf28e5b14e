// Fixture for the control tests: a frame without a native window, owned by
// an editor of an effect that notes its requests to the host; those requests,
// the editor's idle cycles and an observer's calls make one log of what a
// click did, in order.
// It also presses real mouse buttons (the controls read the button state
// from Windows), holding the desktop for the press, and draws into memory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/ControlObserver.h"
#include "editor/GuiControl.h"
#include "gui/GuiBitmap.h"
#include "gui/GuiFrame.h"
#include "gui/PaintContext.h"
#include "host/win/GuiEditorBase.h"
#include "host/HostOpcode.h"
#include "support/DesktopLock.h"
#include "support/MemorySurface.h"
#include "support/MouseInput.h"
#include "support/RecordingEffect.h"
#include "support/StippleResources.h"
#include "support/WindowCapture.h"

using EventLog = std::vector<std::string>;

// One log of what a click did, in order: the effect's requests to the host
// are taken into it whenever something else is noted, and at the end of the
// click.
class ClickLog {
  public:
    explicit ClickLog(const RecordingEffect& effect) : effect(effect) {}

    void note(const std::string& event)
    {
        takeRequests();
        events.push_back(event);
    }
    void takeRequests()
    {
        for (; taken < effect.requests.size(); ++taken) {
            const RecordingEffect::Request& request = effect.requests[taken];
            const char* kind = request.first == HostOpcode::EditBegin ? "begin "
                               : request.first == HostOpcode::EditEnd ? "end "
                                                                      : "request ";
            events.push_back(kind + std::to_string(request.second));
        }
    }
    bool empty() const { return events.empty(); }
    void clear() { events.clear(); }

    EventLog events;

  private:
    const RecordingEffect& effect;
    std::size_t taken = 0;
};

// Notes every idle cycle that a control asks for.
class RecordingEditor : public GuiEditorBase {
  public:
    RecordingEditor(RecordingEffect* effect, ClickLog& log) : GuiEditorBase(effect), log(log) {}
    void runIdleCycle() override { log.note("idle"); }

    ClickLog& log;
};

// Notes each change with the control's tag and new value.
class RecordingObserver : public ControlObserver {
  public:
    explicit RecordingObserver(ClickLog& log) : log(log) {}
    void controlChanged(PaintContext& /*context*/, GuiControl* control) override
    {
        log.note("changed " + std::to_string(control->getTag()) + " " + valueText(control->getValue()));
    }
    static std::string valueText(float value) { return std::to_string(value).substr(0, 3); }

    ClickLog& log;
};

// One reference to a resource bitmap, dropped at the end of the test.
class HeldBitmap {
  public:
    explicit HeldBitmap(std::int32_t resourceId) : bitmap(new GuiBitmap(resourceId)) {}
    ~HeldBitmap() { bitmap->release(); }
    HeldBitmap(const HeldBitmap&) = delete;
    HeldBitmap& operator=(const HeldBitmap&) = delete;

    GuiBitmap* const bitmap;
};

using Button = MouseButton;

class ControlFixture : public ::testing::Test {
  protected:
    static constexpr GuiRect frameRect{0, 0, 282, 161};

    void SetUp() override { ASSERT_TRUE(useStippleResources()) << "Stipple.dll did not load"; }

    // Presses the button through the input queue, hands the control a
    // mouse-down in a context of the frame, and lets the button go again.
    void click(GuiView& view, Button button, PaintContext& context)
    {
        DesktopLock desktop;
        ASSERT_TRUE(pressMouse(button, true));
        view.onMouseDown(context, {1, 1});
        ASSERT_TRUE(pressMouse(button, false));
        log.takeRequests();
    }
    void click(GuiView& view, Button button = Button::left)
    {
        PaintContext context(frame.get(), nullptr, nullptr);
        click(view, button, context);
    }

    // The bitmap's own pixels.
    static PixelImage pixelsOf(const GuiBitmap& bitmap) { return readBitmap(bitmap.handle); }

    std::unique_ptr<RecordingEffect> effect = std::make_unique<RecordingEffect>();
    ClickLog log{*effect};
    RecordingObserver observer{log};
    RecordingEditor* editor = new RecordingEditor(effect.get(), log); // owned by the effect
    // Declared last, so deleted first: the frame releases its children while
    // the editor and the observer still exist.
    std::unique_ptr<GuiFrame> frame = std::make_unique<GuiFrame>(frameRect, nullptr, editor);
};
