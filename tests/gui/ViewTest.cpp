/*
 * Checks how a base view keeps its bounds, flags and reference count, using a subclass that counts
 * paintings and deletions. Changing the bounds raises the repaint flag; repaintIfNeeded paints
 * while it is up, and the base paint lowers it, so one change leads to one painting. Hit tests go
 * by the bounds, and the mouse area is stored separately. A view starts with one reference and
 * deletes itself when the last is released. Painting uses a context without a device context, so
 * no surface is needed.
 */
#include <gtest/gtest.h>

#include "gui/GuiView.h"
#include "gui/PaintContext.h"

namespace {

// A view that counts its paintings and its deletion.
class CountingView : public GuiView {
  public:
    CountingView(const GuiRect& rect, int* deletions = nullptr) : GuiView(rect), deletions(deletions) {}
    // The counter belongs to the test because the view is gone once release() deletes it. A null
    // pointer means deletions are not counted.
    ~CountingView() override
    {
        if (deletions)
            ++*deletions;
    }
    // The call to the base is needed because that is where the repaint flag is cleared. Without
    // it, repaintIfNeeded would paint again on the next call.
    void paint(PaintContext& context) override
    {
        ++paintings;
        GuiView::paint(context);
    }
    int paintings = 0;
    int* deletions;
};

const GuiRect viewRect{10, 20, 30, 40};

} // namespace

TEST(GuiView, NewViewDefaults)
{
    // This view lives on the stack with a count of 1, so it must not be released: reaching zero
    // would delete an object that did not come from new.
    CountingView view(viewRect);
    GuiRect area{};
    GuiRect bounds{};
    EXPECT_EQ(view.refCount(), 1);
    EXPECT_FALSE(view.needsRepaint());
    EXPECT_TRUE(view.acceptsMouse());
    EXPECT_FALSE(view.isTransparent());
    // The getter fills the caller's rectangle and returns a reference to that same one. Until it
    // is set, the mouse area equals the bounds.
    EXPECT_EQ(&view.getMouseArea(area), &area);
    EXPECT_EQ(area.left, 10);
    EXPECT_EQ(area.bottom, 40);
    view.getBounds(bounds);
    EXPECT_EQ(bounds.top, 20);
    EXPECT_EQ(bounds.right, 30);
    EXPECT_EQ(view.ownerFrame, nullptr);
    EXPECT_EQ(view.ownerEditor(), nullptr);
}

TEST(GuiView, NeutralAnswersOfTheBase)
{
    CountingView view(viewRect);
    PaintContext context(nullptr, nullptr, nullptr);
    EXPECT_EQ(view.onNotify(nullptr, 7), 0);
    EXPECT_EQ(view.onKeyPressed(nullptr), -1);
    EXPECT_EQ(view.onKeyReleased(nullptr), -1);
    EXPECT_FALSE(view.acceptDrop(nullptr, 0, dropText, {15, 25}));
    EXPECT_FALSE(view.onScroll(&context, {15, 25}, 1.0f));
    EXPECT_TRUE(view.onAttached(nullptr));
    EXPECT_TRUE(view.onRemoved(nullptr));
    view.onMouseDown(context, {15, 25});
    view.focusGained(context);
    view.focusLost(context);
    // None of the mouse and focus calls above may paint or ask for a repaint.
    EXPECT_EQ(view.paintings, 0);
    EXPECT_FALSE(view.needsRepaint());
}

TEST(GuiView, SetBoundsRaisesTheFlagAndRepaintIfNeededPaintsOnce)
{
    CountingView view(viewRect);
    PaintContext context(nullptr, nullptr, nullptr);
    view.repaintIfNeeded(context);
    EXPECT_EQ(view.paintings, 0);

    view.setBounds({0, 0, 5, 5});
    EXPECT_TRUE(view.needsRepaint());
    view.repaintIfNeeded(context);
    EXPECT_EQ(view.paintings, 1);
    EXPECT_FALSE(view.needsRepaint());
    view.repaintIfNeeded(context);
    EXPECT_EQ(view.paintings, 1);

    // paintArea ignores the area and paints; paint clears the flag itself.
    view.setNeedsRepaint(true);
    view.paintArea(context, {100, 100, 101, 101});
    EXPECT_EQ(view.paintings, 2);
    EXPECT_FALSE(view.needsRepaint());
}

TEST(GuiView, HitTestsUseBoundsNotMouseArea)
{
    CountingView view(viewRect);
    // The point (0, 0) lies in this mouse area but outside the bounds, so its rejection below
    // shows which rectangle decides.
    view.setMouseArea({0, 0, 1, 1});
    GuiRect area{};
    view.getMouseArea(area);
    EXPECT_EQ(area.right, 1);
    for (GuiPoint edge : {GuiPoint{10, 30}, GuiPoint{30, 30}, GuiPoint{20, 20}, GuiPoint{20, 40}})
        EXPECT_TRUE(view.containsPoint(edge));
    EXPECT_FALSE(view.containsPoint({0, 0}));
    EXPECT_FALSE(view.containsPoint({31, 30}));
    // This area shares just the corner (30, 40) with the view, and that counts. Starting at 31 is
    // one past the right edge and does not.
    EXPECT_TRUE(view.touchesArea({30, 40, 50, 50}));
    EXPECT_FALSE(view.touchesArea({31, 0, 50, 50}));
}

TEST(GuiView, SettersStoreTheirFlags)
{
    CountingView view(viewRect);
    CountingView other(viewRect);
    view.enableMouse(false);
    view.setTransparent(true);
    view.setOwnerView(&other);
    EXPECT_FALSE(view.acceptsMouse());
    EXPECT_TRUE(view.isTransparent());
    EXPECT_EQ(view.ownerView, &other);
}

TEST(GuiView, ReleaseDeletesAtZeroAndIgnoresACountAlreadyAtZero)
{
    int deletions = 0;
    auto* view = new CountingView(viewRect, &deletions);
    // The count goes from 1 to 2, back to 1 on the first release, and the second release deletes.
    // The pointer is dead from then on.
    view->retain();
    EXPECT_EQ(view->refCount(), 2);
    view->release();
    EXPECT_EQ(deletions, 0);
    view->release();
    EXPECT_EQ(deletions, 1);

    CountingView unowned(viewRect, &deletions);
    // At zero, release() must neither go down to -1 nor delete, which would be fatal for a stack
    // object. The view's own destructor adds to deletions later, at the end of the scope, after
    // the check for 1.
    unowned.referenceCount = 0;
    unowned.release();
    EXPECT_EQ(unowned.refCount(), 0);
    EXPECT_EQ(deletions, 1);
}
