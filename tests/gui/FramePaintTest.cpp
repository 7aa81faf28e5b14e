// The frame painting into its shown window, read back from the screen: the
// first real paint, WM_PAINT of an invalid area only, the idle repaint of stale views before and after it and
// after the window is gone, a view painted at once, the backdrop copied one
// to one, and the wheel going to the child under the real cursor.
#include <gtest/gtest.h>

#include "gui/GuiBitmap.h"
#include "gui/GuiFrame.h"
#include "gui/PaintContext.h"
#include "support/DesktopLock.h"
#include "support/HostWindow.h"
#include "support/MemorySurface.h"
#include "support/RecordingView.h"
#include "support/StippleResources.h"
#include "support/WindowCapture.h"

namespace {

const GuiRect editorRect{0, 0, 282, 161};
constexpr GuiPoint hostAt{100, 80}; // the host window's client area on the screen

// A child that fills its bounds with one colour each time it paints.
class ColourView : public RecordingView {
  public:
    ColourView(const GuiRect& rect, COLORREF colour) : RecordingView(rect), colour(colour) {}
    void paint(PaintContext& context) override
    {
        RecordingView::paint(context);
        fill(context);
    }
    void paintArea(PaintContext& context, const GuiRect& area) override
    {
        RecordingView::paintArea(context, area);
        fill(context);
    }
    COLORREF colour;

  private:
    void fill(PaintContext& context)
    {
        HBRUSH brush = CreateSolidBrush(colour);
        const RECT area{bounds.left, bounds.top, bounds.right, bounds.bottom};
        FillRect(context.deviceContext, &area, brush);
        DeleteObject(brush);
    }
};

// 0x00RRGGBB, as the captures give it.
std::uint32_t pixelOf(COLORREF colour)
{
    return std::uint32_t(GetRValue(colour)) << 16 | std::uint32_t(GetGValue(colour)) << 8 | GetBValue(colour);
}

// A shown host window at hostAt with a frame over panel 1001.
class ShownFrame : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(useStippleResources()) << "Stipple.dll did not load";
        panel = new GuiBitmap(1001);
        ASSERT_EQ(panel->width, 282);
        frame = new GuiFrame(editorRect, host.window, nullptr);
        frame->setBackdrop(panel);
    }
    void TearDown() override
    {
        delete frame;
        if (panel)
            panel->release();
    }

    DesktopLock desktop;
    HostWindow host{282, 161, true, hostAt.x, hostAt.y};
    GuiBitmap* panel = nullptr;
    GuiFrame* frame = nullptr;
};

} // namespace

TEST_F(ShownFrame, IdleRepaintWaitsForTheFirstPaintAndStopsWithTheWindow)
{
    auto* child = new ColourView({20, 20, 60, 40}, RGB(200, 0, 0));
    frame->addChild(child);
    child->setNeedsRepaint(true);
    frame->repaintStale();
    EXPECT_EQ(child->paintings + child->areaPaintings, 0) << "painted before the window's first paint";

    pumpMessages();
    EXPECT_FALSE(frame->notYetPainted());
    EXPECT_GT(child->areaPaintings, 0);
    // The first paint shows the backdrop one to one beside the child.
    const PixelImage shown = captureWindow(frame->nativeWindow());
    const PixelImage own = readBitmap(panel->handle);
    ASSERT_EQ(shown.width, 282);
    ASSERT_EQ(shown.height, 161);
    EXPECT_EQ(compareRegion(shown, {100, 50}, own, {100, 50, 282, 161}).count, 0);
    EXPECT_EQ(compareRegion(shown, {0, 0}, own, {0, 0, 282, 20}).count, 0);
    EXPECT_EQ(shown.at(30, 30), pixelOf(child->colour));

    // From now on a stale child is painted at idle time, into the window.
    child->colour = RGB(0, 0, 220);
    child->setNeedsRepaint(true);
    frame->repaintStale();
    EXPECT_EQ(child->paintings, 1);
    EXPECT_FALSE(child->needsRepaint());
    EXPECT_EQ(child->lastWindow, frame->nativeWindow());
    EXPECT_EQ(captureWindow(frame->nativeWindow()).at(30, 30), pixelOf(child->colour));
    frame->repaintStale(); // nothing stale any more
    EXPECT_EQ(child->paintings, 1);

    // The host destroys its window first: the frame is closed for painting.
    DestroyWindow(host.window);
    EXPECT_FALSE(frame->isOpen());
    child->setNeedsRepaint(true);
    frame->repaintStale();
    EXPECT_EQ(child->paintings, 1);
}

TEST_F(ShownFrame, WmPaintPaintsOnlyWhatIsInvalid)
{
    auto* child = new RecordingView({0, 0, 282, 161});
    frame->addChild(child);
    pumpMessages();
    const int first = child->areaPaintings;
    ASSERT_GT(first, 0);

    // Nothing invalid: the frame paints nothing.
    ValidateRect(frame->nativeWindow(), nullptr);
    SendMessageA(frame->nativeWindow(), WM_PAINT, 0, 0);
    EXPECT_EQ(child->areaPaintings, first);

    // An invalid area is what the frame's children are painted in.
    const RECT area{10, 20, 30, 40};
    InvalidateRect(frame->nativeWindow(), &area, FALSE);
    EXPECT_EQ(SendMessageA(frame->nativeWindow(), WM_PAINT, 0, 0), 0);
    EXPECT_EQ(child->areaPaintings, first + 1);
    EXPECT_EQ(child->lastArea.left, 10);
    EXPECT_EQ(child->lastArea.top, 20);
    EXPECT_EQ(child->lastArea.right, 30);
    EXPECT_EQ(child->lastArea.bottom, 40);
    EXPECT_EQ(child->lastWindow, frame->nativeWindow());
}

TEST_F(ShownFrame, RepaintNowPaintsJustTheViewAndRepaintChildOtherwiseTheWholeFrame)
{
    auto* left = new ColourView({10, 10, 50, 50}, RGB(200, 0, 0));
    auto* right = new ColourView({100, 10, 150, 50}, RGB(0, 200, 0));
    frame->addChild(left);
    frame->addChild(right);
    pumpMessages();
    const int leftBefore = left->paintings;
    const int rightBefore = right->paintings;

    left->colour = RGB(0, 0, 200);
    right->colour = RGB(200, 200, 0);
    left->repaintNow();
    EXPECT_EQ(left->paintings, leftBefore + 1);
    EXPECT_EQ(right->paintings, rightBefore);
    const PixelImage afterOne = captureWindow(frame->nativeWindow());
    EXPECT_EQ(afterOne.at(30, 30), pixelOf(RGB(0, 0, 200)));
    EXPECT_EQ(afterOne.at(120, 30), pixelOf(RGB(0, 200, 0))) << "the other child was repainted";

    // None, or a view that is no child, paints the frame: backdrop and all.
    RecordingView stranger({0, 0, 282, 161});
    for (GuiView* view : {static_cast<GuiView*>(nullptr), static_cast<GuiView*>(&stranger)}) {
        const int leftCount = left->paintings;
        frame->repaintChild(view);
        EXPECT_EQ(left->paintings, leftCount + 1);
        EXPECT_EQ(stranger.paintings, 0);
    }
    EXPECT_EQ(right->paintings, rightBefore + 2);
    const PixelImage whole = captureWindow(frame->nativeWindow());
    EXPECT_EQ(whole.at(120, 30), pixelOf(RGB(200, 200, 0)));
    EXPECT_EQ(compareRegion(whole, {0, 60}, readBitmap(panel->handle), {0, 60, 282, 161}).count, 0);
}

TEST_F(ShownFrame, TheWheelGoesToTheTopmostChildUnderTheCursor)
{
    auto* below = new RecordingView({0, 0, 100, 100});
    auto* above = new RecordingView({50, 50, 150, 150});
    above->enableMouse(false); // the wheel does not ask
    above->scrollAnswer = true;
    frame->addChild(below);
    frame->addChild(above);

    SetCursorPos(hostAt.x + 60, hostAt.y + 70);
    GuiPoint where{};
    EXPECT_TRUE(frame->cursorLocation(where));
    EXPECT_EQ(where.x, 60);
    EXPECT_EQ(where.y, 70);
    EXPECT_EQ(frame->childUnderCursor(), above);
    // No context of its own: the frame lends one on its window.
    EXPECT_TRUE(frame->onScroll(nullptr, {0, 0}, 2.5f));
    EXPECT_EQ(above->lastPoint.x, 60);
    EXPECT_EQ(above->lastPoint.y, 70);
    EXPECT_EQ(above->lastDistance, 2.5f);
    EXPECT_EQ(above->lastWindow, frame->nativeWindow());
    EXPECT_NE(above->lastDeviceContext, nullptr);
    EXPECT_EQ(below->lastDistance, 0.0f);

    // A given context is passed on; the child's answer comes back.
    SetCursorPos(hostAt.x + 10, hostAt.y + 20);
    PaintContext given(frame, nullptr, nullptr);
    EXPECT_FALSE(frame->onScroll(&given, {70, 70}, -1.0f));
    EXPECT_EQ(below->lastDistance, -1.0f);
    EXPECT_EQ(below->lastPoint.x, 10) << "the cursor, not the given point";
    EXPECT_EQ(below->lastDeviceContext, nullptr);

    // Over no child: nobody.
    SetCursorPos(hostAt.x + 200, hostAt.y + 20);
    EXPECT_EQ(frame->childUnderCursor(), nullptr);
    EXPECT_FALSE(frame->onScroll(nullptr, {0, 0}, 3.0f));

    // A modal child takes the wheel wherever the cursor is.
    RecordingView panel({0, 0, 1, 1});
    panel.scrollAnswer = true;
    frame->setModalChild(&panel);
    EXPECT_TRUE(frame->onScroll(nullptr, {0, 0}, 4.0f));
    EXPECT_EQ(panel.lastDistance, 4.0f);
    frame->setModalChild(nullptr);

    // A frame without a window has no context to lend: its child is not asked.
    GuiFrame windowless({0, 0, 282, 161}, nullptr, nullptr);
    auto* underCursor = new RecordingView({0, 0, 1280, 1024});
    windowless.addChild(underCursor);
    EXPECT_EQ(windowless.childUnderCursor(), underCursor);
    EXPECT_FALSE(windowless.onScroll(nullptr, {0, 0}, 5.0f));
    EXPECT_EQ(underCursor->lastDistance, 0.0f);
}

TEST(FramePaintArea, CopiesTheBackdropOneToOneIntoTheArea)
{
    ASSERT_TRUE(useStippleResources()) << "Stipple.dll did not load";
    auto* panel = new GuiBitmap(1001);
    const PixelImage own = readBitmap(panel->handle);
    MemorySurface surface(282, 161, 0x123456);
    {
        GuiFrame frame(editorRect, nullptr, nullptr);
        frame.setBackdrop(panel);
        PaintContext context(&frame, surface.deviceContext(), nullptr);
        const GuiRect area{40, 30, 140, 90};
        frame.paintArea(context, area);
        const PixelImage painted = surface.image();
        EXPECT_EQ(compareRegion(painted, {40, 30}, own, area).count, 0);
        // Nothing outside the area.
        EXPECT_EQ(painted.at(39, 30), 0x123456u);
        EXPECT_EQ(painted.at(140, 89), 0x123456u);
        EXPECT_EQ(painted.at(40, 90), 0x123456u);

        // paint copies the whole backdrop from its corner.
        frame.paint(context);
        EXPECT_EQ(compareRegion(surface.image(), {0, 0}, own, {0, 0, 282, 161}).count, 0);
    }
    panel->release();
}
