// The editor's throttled idle cycle and the idle tick's guard against the
// host's tick from inside the cycle's own idle request.
#include <gtest/gtest.h>

#include <cstdint>

#include "CountingEditor.h"
#include "gui/GuiFrame.h"
#include "gui/Windows.h"
#include "support/DesktopLock.h"
#include "support/RecordingEffect.h"
#include "support/Send.h"
#include "support/StippleResources.h"

namespace {

struct DelayCase {
    std::uint32_t now;
    std::uint32_t next;
    std::uint32_t delay;
};

// Every test window counts its paints here.
int paintCount = 0;

LRESULT CALLBACK countPaintsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcA(window, message, wParam, lParam);
    ++paintCount;
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    return 0;
}

// A small visible window of this thread that counts its paints; it needs
// painting from the start.
class PaintCountingWindow {
  public:
    explicit PaintCountingWindow(int x)
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = countPaintsProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = className;
        RegisterClassA(&windowClass); // a second window finds it registered
        window = CreateWindowExA(0, className, "Idle", WS_POPUP | WS_VISIBLE, x, 0, 40, 40, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    }
    ~PaintCountingWindow() { DestroyWindow(window); }
    PaintCountingWindow(const PaintCountingWindow&) = delete;
    PaintCountingWindow& operator=(const PaintCountingWindow&) = delete;

    HWND window;

  private:
    static constexpr const char* className = "StippleIdleCycleWindow";
};

// Hands every message but paints to its window for a while, so that new
// windows have reached the screen and the cycle meets only the paints the
// test expects.
void dispatchAllButPaints()
{
    for (int round = 0; round < 10; ++round) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, WM_PAINT - 1, PM_REMOVE))
            DispatchMessageA(&message);
        while (PeekMessageA(&message, nullptr, WM_PAINT + 1, 0xFFFFFFFF, PM_REMOVE))
            DispatchMessageA(&message);
        Sleep(10);
    }
}

// A view that counts its paints.
class PaintCountingView : public GuiView {
  public:
    PaintCountingView() : GuiView(GuiRect{0, 0, 20, 20}) {}
    void paint(PaintContext& context) override
    {
        ++paintings;
        GuiView::paint(context);
    }
    int paintings = 0;
};

} // namespace

TEST(IdleCycle, DelayCountsDownToTheNextCycleAcrossTheTickCountsWrap)
{
    const DelayCase cases[] = {
        {1000, 1000, 0},   // due now
        {1000, 1100, 100}, // a cycle has just run
        {1000, 1050, 50},
        {1050, 1000, 0},             // overdue
        {1000, 1104, 104},           // a cycle that slept, before the tick count moved
        {1000, 1105, 0},             // never set that far ahead: long past
        {0xFFFFFFF0u, 0x50u, 0x60u}, // the next cycle lies beyond the wrap
        {0x10u, 0xFFFFFFA0u, 0},     // the cycle before the wrap is past
        {0x10u, 0x80000010u, 0},     // half the range past
        {0xFFFFFFFFu, 0x63u, 100},
    };
    for (const DelayCase& c : cases)
        EXPECT_EQ(c.delay, GuiEditorBase::idleDelay(c.now, c.next)) << std::hex << c.now << " " << c.next;
}

TEST(IdleCycle, AFullCycleTicksTheEditorAndAsksTheHostOnce)
{
    RecordingEffect effect;
    auto* editor = new CountingEditor(&effect);
    editor->requestRefresh();

    const std::uint32_t before = GetTickCount();
    editor->nextIdleTick = before;
    editor->runIdleCycle();
    const std::uint32_t after = GetTickCount();

    EXPECT_EQ(1, editor->idleTicks);
    EXPECT_EQ(1, editor->refreshes);
    EXPECT_EQ(1, effect.countOf(HostOpcode::HostIdle));
    EXPECT_FALSE(editor->inIdleCycle);
    // The next cycle lies one interval after the tick count the cycle read.
    const std::uint32_t ahead = editor->nextIdleTick - before;
    EXPECT_GE(ahead, GuiEditorBase::idleIntervalMs);
    EXPECT_LE(ahead, GuiEditorBase::idleIntervalMs + (after - before));

    // A call straight after holds back.
    editor->runIdleCycle();
    EXPECT_EQ(1, editor->idleTicks);
    EXPECT_EQ(1, effect.countOf(HostOpcode::HostIdle));
}

TEST(IdleCycle, AnEditorOfNoEffectRunsItsCycleWithoutAHost)
{
    CountingEditor editor(nullptr);
    editor.nextIdleTick = GetTickCount();
    editor.runIdleCycle();
    EXPECT_EQ(1, editor.idleTicks);
    EXPECT_FALSE(editor.inIdleCycle);
}

// Where the last full cycle lies, relative to now, and whether a call now
// runs the next one: calls from 46 ms after a cycle on run (after a short
// sleep), earlier ones do nothing more. The cases keep clear of that edge,
// so a tick count that moves on during the test changes no answer.
TEST(IdleCycle, CallsSoonAfterACycleDoNothing)
{
    struct Case {
        std::int32_t sinceLastCycle; // ms
        bool runs;
    };
    const Case cases[] = {
        {10, false}, {40, false},  {60, true},
        {100, true}, {5000, true}, {0x7FFFFFFF, true}, // a cycle that lies more than 24 days back
    };
    for (const Case& c : cases) {
        RecordingEffect effect;
        auto* editor = new CountingEditor(&effect);
        const std::uint32_t next = GetTickCount() - c.sinceLastCycle + GuiEditorBase::idleIntervalMs;
        editor->nextIdleTick = next;
        editor->runIdleCycle();
        const int expected = c.runs ? 1 : 0;
        EXPECT_EQ(expected, editor->idleTicks) << c.sinceLastCycle;
        EXPECT_EQ(expected, effect.countOf(HostOpcode::HostIdle)) << c.sinceLastCycle;
        if (!c.runs) {
            EXPECT_EQ(next, editor->nextIdleTick) << c.sinceLastCycle;
        } else {
            // A call straight after holds back, also after a cycle that
            // slept before it ran.
            editor->runIdleCycle();
            EXPECT_EQ(1, editor->idleTicks) << c.sinceLastCycle;
        }
    }
}

TEST(IdleCycle, TheHostsTickFromInsideTheIdleRequestDoesNoWork)
{
    RecordingEffect effect;
    auto* editor = new CountingEditor(&effect);
    int pendingInside = -1;
    int refreshesInside = -1;
    effect.duringIdle = [&] {
        editor->requestRefresh();
        send(effect, EffectOpcode::EditorTick);
        pendingInside = editor->pending();
        refreshesInside = editor->refreshes;
    };

    editor->nextIdleTick = GetTickCount();
    editor->runIdleCycle();
    EXPECT_EQ(1, effect.countOf(HostOpcode::HostIdle));
    EXPECT_EQ(1, pendingInside);
    EXPECT_EQ(0, refreshesInside);

    // The refresh stays pending for the next tick from outside.
    effect.duringIdle = nullptr;
    send(effect, EffectOpcode::EditorTick);
    EXPECT_EQ(1, editor->refreshes);
    EXPECT_EQ(0, editor->pending());
}

TEST(IdleCycle, ACycleDispatchesOnePendingPaintOfTheThread)
{
    DesktopLock desktop;
    PaintCountingWindow first(0);
    PaintCountingWindow second(50);
    ASSERT_NE(nullptr, first.window);
    ASSERT_NE(nullptr, second.window);
    dispatchAllButPaints();
    paintCount = 0;

    RecordingEffect effect;
    auto* editor = new CountingEditor(&effect);
    editor->nextIdleTick = GetTickCount();
    editor->runIdleCycle();
    EXPECT_EQ(1, paintCount);

    editor->nextIdleTick = GetTickCount();
    editor->runIdleCycle();
    EXPECT_EQ(2, paintCount);

    // Nothing is left to paint.
    editor->nextIdleTick = GetTickCount();
    editor->runIdleCycle();
    EXPECT_EQ(2, paintCount);
}

TEST(IdleCycle, TheIdleTickRepaintsTheFramesStaleViews)
{
    ASSERT_TRUE(useStippleResources()) << "Stipple.dll did not load";
    DesktopLock desktop;
    PaintCountingWindow host(0);
    ASSERT_NE(nullptr, host.window);

    RecordingEffect effect;
    auto* editor = new CountingEditor(&effect);
    auto* frame = new GuiFrame(GuiRect{0, 0, 40, 40}, host.window, editor);
    ASSERT_NE(nullptr, frame->nativeWindow());
    editor->frame = frame;
    auto* view = new PaintCountingView;
    frame->addChild(view);
    UpdateWindow(frame->nativeWindow()); // the frame's first real paint
    dispatchAllButPaints();
    ASSERT_FALSE(frame->notYetPainted());

    const int painted = view->paintings;
    view->setNeedsRepaint(true);
    editor->inIdleCycle = true; // inside the host's idle request: nothing
    send(effect, EffectOpcode::EditorTick);
    EXPECT_EQ(painted, view->paintings);

    editor->inIdleCycle = false;
    send(effect, EffectOpcode::EditorTick);
    EXPECT_EQ(painted + 1, view->paintings);
    EXPECT_FALSE(view->needsRepaint());

    editor->frame = nullptr;
    delete frame;
}
