// How the frame hands clicks, keys and drops to its children, and in which
// order it paints them, called directly on a frame without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/GuiFrame.h"
#include "gui/PaintContext.h"
#include "support/RecordingView.h"

namespace {

using Log = std::vector<std::string>;

// Two overlapping children: "below" (0, 0)-(50, 50) and, added later,
// "above" (25, 25)-(75, 75); and "panel" (60, 60)-(90, 90), not yet modal.
class FrameRouting : public ::testing::Test {
  protected:
    FrameRouting()
    {
        frame.addChild(below);
        frame.addChild(above);
    }
    ~FrameRouting() override { frame.setModalChild(nullptr); }

    Log log;
    GuiFrame frame{{0, 0, 282, 161}, nullptr, nullptr};
    RecordingView* below = new RecordingView({0, 0, 50, 50}, "below", &log);
    RecordingView* above = new RecordingView({25, 25, 75, 75}, "above", &log);
    RecordingView panel{{60, 60, 90, 90}, "panel", &log};
    PaintContext context{nullptr, nullptr, nullptr};
};

} // namespace

TEST_F(FrameRouting, AClickGoesToTheTopmostChildThatTakesIt)
{
    struct Case {
        GuiPoint where;
        bool aboveTakesClicks;
        Log expected;
    };
    const Case cases[] = {
        {{30, 30}, true, {"above click"}},  // the overlap: the later child
        {{30, 30}, false, {"below click"}}, // the later one refuses clicks
        {{10, 10}, true, {"below click"}},
        {{50, 50}, true, {"above click"}}, // edges count as inside
        {{75, 75}, true, {"above click"}},
        {{60, 60}, false, {}}, // only the refusing child is there
        {{76, 10}, true, {}},
    };
    for (const Case& test : cases) {
        log.clear();
        above->enableMouse(test.aboveTakesClicks);
        frame.onMouseDown(context, test.where);
        EXPECT_EQ(log, test.expected) << test.where.x << ", " << test.where.y;
    }
    EXPECT_EQ(above->lastPoint.x, 75);
}

TEST_F(FrameRouting, AModalChildTakesEveryClickInsideItAndBlocksTheRest)
{
    ASSERT_TRUE(frame.setModalChild(&panel));
    panel.enableMouse(false); // the modal child is asked whether it takes clicks or not
    frame.onMouseDown(context, {30, 30});
    EXPECT_TRUE(log.empty());
    frame.onMouseDown(context, {65, 65}); // inside both "above" and the panel
    EXPECT_EQ(log, Log{"panel click"});
    EXPECT_EQ(panel.lastPoint.x, 65);
}

TEST_F(FrameRouting, KeysAskTheModalChildThenEveryChildFromTheTop)
{
    EXPECT_EQ(frame.onKeyPressed(nullptr), -1);
    EXPECT_EQ(log, (Log{"above keyPressed", "below keyPressed"}));

    log.clear();
    ASSERT_TRUE(frame.setModalChild(&panel));
    below->keyAnswer = 1;
    EXPECT_EQ(frame.onKeyReleased(nullptr), 1);
    EXPECT_EQ(log, (Log{"panel keyReleased", "above keyReleased", "below keyReleased"}));

    // The first answer other than -1 ends the walk, whatever it is.
    log.clear();
    above->keyAnswer = 0;
    EXPECT_EQ(frame.onKeyPressed(nullptr), 0);
    EXPECT_EQ(log, (Log{"panel keyPressed", "above keyPressed"}));
    log.clear();
    panel.keyAnswer = 7;
    EXPECT_EQ(frame.onKeyPressed(nullptr), 7);
    EXPECT_EQ(log, Log{"panel keyPressed"});
}

TEST_F(FrameRouting, ADropRefusedByTheTopmostChildGoesToTheOneBelow)
{
    char text[] = "dropped";
    char* items[] = {text};
    EXPECT_FALSE(frame.acceptDrop(items, 8, dropText, {30, 30}));
    EXPECT_EQ(log, (Log{"above drop", "below drop"}));

    log.clear();
    below->dropAnswer = true;
    EXPECT_TRUE(frame.acceptDrop(items, 8, dropText, {30, 30}));
    EXPECT_EQ(log, (Log{"above drop", "below drop"}));
    EXPECT_EQ(below->lastPoint.y, 30);

    log.clear();
    above->dropAnswer = true;
    EXPECT_TRUE(frame.acceptDrop(items, 8, dropText, {30, 30}));
    EXPECT_EQ(log, Log{"above drop"});

    // A child that refuses the mouse is not offered the drop; nor is one
    // whose bounds miss the point.
    log.clear();
    above->enableMouse(false);
    EXPECT_TRUE(frame.acceptDrop(items, 8, dropText, {30, 30}));
    EXPECT_EQ(log, Log{"below drop"});
    log.clear();
    EXPECT_FALSE(frame.acceptDrop(items, 8, dropText, {100, 100}));
    EXPECT_TRUE(log.empty());

    // While a modal child is up nobody takes a drop.
    ASSERT_TRUE(frame.setModalChild(&panel));
    panel.dropAnswer = true;
    EXPECT_FALSE(frame.acceptDrop(items, 8, dropText, {65, 65}));
    EXPECT_TRUE(log.empty());
}

TEST_F(FrameRouting, PaintDrawsTheChildrenInOrderAndTheModalChildLast)
{
    ASSERT_TRUE(frame.setModalChild(&panel));
    frame.setNeedsRepaint(true);
    EXPECT_TRUE(frame.notYetPainted());
    frame.paint(context);
    EXPECT_EQ(log, (Log{"below paint", "above paint", "panel paint"}));
    EXPECT_FALSE(frame.notYetPainted());
    EXPECT_TRUE(frame.needsRepaint()) << "paint leaves the frame's own flag to repaintIfNeeded";
}

TEST_F(FrameRouting, PaintAreaPaintsOnlyTheChildrenThatTouchTheArea)
{
    ASSERT_TRUE(frame.setModalChild(&panel));
    const GuiRect area{55, 0, 100, 58};
    frame.paintArea(context, area);
    EXPECT_EQ(log, Log{"above paintArea"});
    EXPECT_EQ(above->lastArea.left, 55);
    EXPECT_EQ(above->lastArea.bottom, 58);
    EXPECT_FALSE(frame.notYetPainted());

    // The modal child that meets the area is painted whole.
    log.clear();
    frame.paintArea(context, {0, 0, 60, 60});
    EXPECT_EQ(log, (Log{"below paintArea", "above paintArea", "panel paint"}));
}

TEST_F(FrameRouting, RepaintIfNeededBringsStaleViewsUpToDate)
{
    // Nothing stale: every child is asked, none paints.
    EXPECT_FALSE(frame.hasStaleViews());
    frame.repaintIfNeeded(context);
    EXPECT_EQ(log, (Log{"below repaintIfNeeded", "above repaintIfNeeded"}));

    log.clear();
    below->setNeedsRepaint(true);
    EXPECT_TRUE(frame.hasStaleViews());
    frame.repaintIfNeeded(context);
    EXPECT_EQ(log, (Log{"below repaintIfNeeded", "below paint", "above repaintIfNeeded"}));
    EXPECT_FALSE(frame.hasStaleViews());

    // The frame's own flag paints everything once and is cleared.
    log.clear();
    frame.setNeedsRepaint(true);
    EXPECT_TRUE(frame.hasStaleViews());
    frame.repaintIfNeeded(context);
    EXPECT_EQ(log, (Log{"below paint", "above paint"}));
    EXPECT_FALSE(frame.needsRepaint());

    // A modal child alone is brought up to date, and counts as stale always.
    log.clear();
    ASSERT_TRUE(frame.setModalChild(&panel));
    below->setNeedsRepaint(true);
    EXPECT_TRUE(frame.hasStaleViews());
    frame.repaintIfNeeded(context);
    EXPECT_EQ(log, Log{"panel repaintIfNeeded"});
    frame.setModalChild(nullptr);

    // A closed frame (its window destroyed) repaints nothing.
    log.clear();
    frame.onWindowDestroyed();
    frame.setNeedsRepaint(true);
    frame.repaintIfNeeded(context);
    EXPECT_TRUE(log.empty());
}

TEST_F(FrameRouting, WithoutAWindowNothingPaintsIntoOne)
{
    frame.paint(context); // as if it had been painted once
    log.clear();
    below->setNeedsRepaint(true);
    frame.repaintStale();
    frame.repaintChild(below);
    below->repaintNow();
    frame.repaintChild(nullptr);
    EXPECT_TRUE(log.empty());
}
