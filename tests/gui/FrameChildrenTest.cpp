// The frame's child list, modal child, backdrop and tag links, and the
// begin-edit and end-edit reports to the frame's owner that the tag links
// turn into. Frames without a parent window: nothing here needs the screen.
#include <gtest/gtest.h>

#include <vector>

#include "gui/GuiBitmap.h"
#include "gui/GuiFrame.h"
#include "support/RecordingView.h"

namespace {

// Each test builds a GuiFrame with a null parent, gives it views, bitmaps or tag links, and reads
// the outcome from the frame's accessors and the helpers' counters. Ownership runs through most of
// them: addChild takes over the reference a new view starts with, while setBackdrop adds one of
// its own, so the tests release their bitmaps but leave added views to the frame. The edit tests
// follow another path: linkTag fills a table from tags to parameter indices, and beginTagEdit and
// endTagEdit turn a tag into calls on the frame's FrameOwner.
const GuiRect frameRect{0, 0, 282, 161};

// Indices 100, 101, ... for linkTag.
std::vector<std::int32_t> indicesFrom100(std::int32_t count)
{
    std::vector<std::int32_t> indices;
    for (std::int32_t index = 0; index < count; ++index)
        indices.push_back(100 + index);
    return indices;
}

// A frame owner that notes the edits reported to it and counts its idle
// cycles.
class RecordingOwner : public FrameOwner {
  public:
    // Indices are appended rather than counted, so a comparison with begun or ended checks the
    // order and number of reports as well as their values.
    void beginEdit(std::int32_t index) override { begun.push_back(index); }
    void endEdit(std::int32_t index) override { ended.push_back(index); }
    void runIdleCycle() override { ++idleCycles; }

    std::vector<std::int32_t> begun;
    std::vector<std::int32_t> ended;
    int idleCycles = 0;
};

} // namespace

TEST(FrameChildren, AddChildTakesTheReferenceAndKeepsInsertionOrderAcrossGrowth)
{
    GuiFrame frame(frameRect, nullptr, nullptr);
    std::vector<RecordingView*> views;
    // More than two steps of growth, so the list is copied twice.
    for (int index = 0; index < 45; ++index) {
        views.push_back(new RecordingView({index, 0, index + 1, 1}));
        ASSERT_TRUE(frame.addChild(views.back()));
    }
    EXPECT_EQ(frame.childCount(), 45);
    // Capacity runs ahead of the count: 45 children leave 15 spare slots.
    EXPECT_EQ(frame.childCapacity(), 60);
    for (int index = 0; index < 45; ++index) {
        RecordingView* view = views[index];
        EXPECT_EQ(frame.childAt(index), view) << index;
        // The single reference is the one the view was created with. It now belongs to the frame,
        // which is why this test releases none of the views.
        EXPECT_EQ(view->refCount(), 1) << "addChild must not retain";
        EXPECT_EQ(view->ownerFrame, &frame);
        EXPECT_EQ(view->attachments, 1);
        EXPECT_EQ(view->lastParent, &frame);
        EXPECT_TRUE(frame.hasChild(view));
    }
    EXPECT_EQ(frame.childAt(-1), nullptr);
    // Index 45 is within the capacity of 60 but past the last child, so the bound that matters is
    // the count.
    EXPECT_EQ(frame.childAt(45), nullptr);
    RecordingView stranger({0, 0, 1, 1});
    EXPECT_FALSE(frame.hasChild(&stranger));
}

TEST(FrameChildren, RemoveChildClosesTheGapAndReleasesOnlyWhenAsked)
{
    // Declared before the frame because it must outlive it: third is still in the list when the
    // frame is destroyed, and its deletion is counted through this pointer.
    int deletions = 0;
    GuiFrame frame(frameRect, nullptr, nullptr);
    auto* first = new RecordingView({0, 0, 1, 1}, "first", nullptr, &deletions);
    auto* second = new RecordingView({0, 0, 1, 1}, "second", nullptr, &deletions);
    auto* third = new RecordingView({0, 0, 1, 1}, "third", nullptr, &deletions);
    for (GuiView* view : {first, second, third})
        frame.addChild(view);
    // Making first both a list child and the modal child shows below that removal from the list
    // leaves the modal role alone.
    frame.setModalChild(first);

    // Taking the middle one of three makes third move from index 1 + 1 to index 1; passing true
    // also drops the frame's reference, the last one, so second is deleted.
    EXPECT_TRUE(frame.removeChild(second, true));
    EXPECT_EQ(deletions, 1);
    ASSERT_EQ(frame.childCount(), 2);
    EXPECT_EQ(frame.childAt(0), first);
    EXPECT_EQ(frame.childAt(1), third);

    // With false the view leaves the list alive, and the reference the frame held passes back to
    // the test.
    EXPECT_TRUE(frame.removeChild(first, false));
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(first->removals, 1);
    EXPECT_EQ(first->ownerFrame, &frame) << "the owner is left as it is";
    EXPECT_EQ(frame.modalChild(), first) << "the modal child is left as it is";
    ASSERT_EQ(frame.childCount(), 1);
    EXPECT_EQ(frame.childAt(0), third);

    // Not in the list: true, and nothing changes.
    EXPECT_TRUE(frame.removeChild(first, true));
    EXPECT_EQ(frame.childCount(), 1);
    EXPECT_EQ(first->refCount(), 1);
    EXPECT_EQ(first->removals, 1);

    // The frame still points to first as its modal child, so that link has to go before the view
    // is deleted. Unsetting it also calls the view, which must therefore still exist.
    frame.setModalChild(nullptr);
    first->release();
}

TEST(FrameChildren, DestructionReleasesChildrenAndBackdropOnce)
{
    int deletions = 0;
    auto* onlyFrameHolds = new RecordingView({0, 0, 1, 1}, "", nullptr, &deletions);
    auto* alsoHeld = new RecordingView({0, 0, 1, 1}, "", nullptr, &deletions);
    auto* backdrop = new GuiBitmap(4242); // no such resource: an empty bitmap
    auto* frame = new GuiFrame(frameRect, nullptr, nullptr);
    frame->addChild(onlyFrameHolds);
    frame->addChild(alsoHeld);
    // The view now has two references, the original one owned by the frame and this one owned by
    // the test. Deleting the frame takes away one, so this view survives while onlyFrameHolds is
    // deleted.
    alsoHeld->retain();
    frame->setBackdrop(backdrop);
    frame->setBackdrop(backdrop); // the same one again keeps one reference
    // One reference comes from creating the bitmap and one from the frame. A second retain for the
    // repeated call would give 3 and leave the bitmap alive after both owners let go.
    EXPECT_EQ(backdrop->referenceCount, 2);

    delete frame;
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(alsoHeld->refCount(), 1);
    EXPECT_EQ(alsoHeld->removals, 1);
    EXPECT_EQ(backdrop->referenceCount, 1);
    alsoHeld->release();
    backdrop->release();
}

TEST(FrameChildren, SetBackdropSwapsReferences)
{
    auto* first = new GuiBitmap(4242);
    auto* second = new GuiBitmap(4243);
    {
        GuiFrame frame(frameRect, nullptr, nullptr);
        frame.setBackdrop(first);
        frame.setBackdrop(second);
        // The first bitmap went from 1 to 2 when it was set and back to 1 when it was replaced;
        // the second is now at 2. Setting null then gives up the frame's share without putting
        // another in its place.
        EXPECT_EQ(first->referenceCount, 1);
        EXPECT_EQ(second->referenceCount, 2);
        frame.setBackdrop(nullptr);
        EXPECT_EQ(second->referenceCount, 1);
        EXPECT_EQ(frame.backdrop(), nullptr);
    }
    first->release();
    second->release();
}

TEST(FrameChildren, RemoveAllChildrenEmptiesTheListAndDiscardsTheTagTable)
{
    int deletions = 0;
    RecordingOwner owner;
    GuiFrame frame(frameRect, nullptr, &owner);
    auto* first = new RecordingView({0, 0, 1, 1}, "", nullptr, &deletions);
    auto* kept = new RecordingView({0, 0, 1, 1}, "", nullptr, &deletions);
    frame.addChild(first);
    frame.addChild(kept);
    // The parameter differs from the tag on purpose: while the link exists, tag 1 reports 2, so a
    // report of 1 further down proves the table is gone.
    const std::int32_t parameter = 2;
    frame.linkTag(1, 1, &parameter);

    // Passing false keeps both views at their one reference, now the test's. Adding them again
    // hands it back to the frame, and the later call with true can delete them.
    EXPECT_TRUE(frame.removeAllChildren(false));
    EXPECT_EQ(frame.childCount(), 0);
    EXPECT_EQ(frame.childCapacity(), 0);
    // A highest tag of -1 stands for having no table at all, which differs from a table whose
    // entries are empty.
    EXPECT_EQ(frame.tagTable().highestTag, -1);
    EXPECT_EQ(kept->removals, 1);
    EXPECT_EQ(deletions, 0);
    // Without a table the tag is the parameter again.
    frame.beginTagEdit(1);
    EXPECT_EQ(owner.begun, std::vector<std::int32_t>{1});

    // The list grows again from nothing; releasing deletes both.
    frame.addChild(first);
    frame.addChild(kept);
    EXPECT_EQ(frame.childAt(1), kept);
    EXPECT_TRUE(frame.removeAllChildren(true));
    EXPECT_EQ(deletions, 2);
}

TEST(FrameChildren, ModalChildIsRefusedWhileOneIsSet)
{
    GuiFrame frame(frameRect, nullptr, nullptr);
    RecordingView panel({0, 0, 10, 10});
    RecordingView other({0, 0, 10, 10});
    EXPECT_TRUE(frame.setModalChild(&panel));
    EXPECT_EQ(panel.attachments, 1);
    EXPECT_EQ(panel.lastParent, &frame);

    // Even the view that is already modal is refused. A caller has to set null first, and a
    // refused call neither attaches nor detaches anything.
    EXPECT_FALSE(frame.setModalChild(&panel));
    EXPECT_FALSE(frame.setModalChild(&other));
    EXPECT_EQ(frame.modalChild(), &panel);
    EXPECT_EQ(panel.attachments, 1);
    EXPECT_EQ(panel.removals, 0);
    EXPECT_EQ(other.attachments, 0);

    EXPECT_TRUE(frame.setModalChild(nullptr));
    EXPECT_EQ(panel.removals, 1);
    EXPECT_EQ(frame.modalChild(), nullptr);
    EXPECT_TRUE(frame.setModalChild(nullptr)); // none while none is set
    EXPECT_TRUE(frame.setModalChild(&panel));
    EXPECT_EQ(panel.attachments, 2);
    // panel is declared after frame and so is destroyed before it; without this call the frame
    // would be left pointing to a dead view.
    frame.setModalChild(nullptr);
}

TEST(FrameChildren, LinkTagGrowsTheTableAndKeepsAtMostTwentyIndices)
{
    GuiFrame frame(frameRect, nullptr, nullptr);
    const std::vector<std::int32_t> many = indicesFrom100(25);
    ASSERT_TRUE(frame.linkTag(1, 25, many.data()));
    // The table reaches 20 tags past the one that made it grow: 1 + 20 = 21, which means 22
    // entries counting tag 0. The loop below reads all of them, hence the ASSERT.
    ASSERT_EQ(frame.tagTable().highestTag, 21);
    for (std::int32_t tag = 0; tag <= 21; ++tag)
        EXPECT_EQ(frame.tagTable().links[tag].count, tag == 1 ? 20 : 0) << tag;
    // Of the 25 indices offered, 100 to 119 are kept in order and 120 to 124 are dropped, yet
    // linkTag still returns true.
    for (std::int32_t slot = 0; slot < 20; ++slot)
        EXPECT_EQ(frame.tagTable().links[1].indices[slot], 100 + slot);

    // A tag within the table replaces its entry; one beyond grows the table
    // and keeps the entries there were.
    const std::int32_t two[] = {7, 8};
    ASSERT_TRUE(frame.linkTag(1, 2, two));
    ASSERT_TRUE(frame.linkTag(30, 1, two));
    // Tag 30 is beyond 21, so the table grows to 30 + 20 = 50. Relinking tag 1 just before needed
    // no growth and cut its count from 20 to 2.
    EXPECT_EQ(frame.tagTable().highestTag, 50);
    EXPECT_EQ(frame.tagTable().links[1].count, 2);
    EXPECT_EQ(frame.tagTable().links[1].indices[1], 8);
    EXPECT_EQ(frame.tagTable().links[30].count, 1);
    EXPECT_EQ(frame.tagTable().links[29].count, 0);
    EXPECT_EQ(frame.tagTable().links[50].count, 0);

    // Bad arguments: a negative tag is refused, a negative count or missing
    // indices link nothing.
    EXPECT_FALSE(frame.linkTag(-1, 1, two));
    EXPECT_TRUE(frame.linkTag(3, -4, two));
    EXPECT_EQ(frame.tagTable().links[3].count, 0);
    EXPECT_TRUE(frame.linkTag(4, 2, nullptr));
    EXPECT_EQ(frame.tagTable().links[4].count, 0);
    EXPECT_EQ(frame.tagTable().highestTag, 50);
    // A table too large to have is refused and the table stays.
    EXPECT_FALSE(frame.linkTag(INT32_MAX, 1, two));
    // INT32_MAX + 20 does not fit in 32 bits. The unchanged highest tag and the entry for tag 30
    // show that a failed growth costs no existing links.
    EXPECT_EQ(frame.tagTable().highestTag, 50);
    EXPECT_EQ(frame.tagTable().links[30].count, 1);
}

TEST(FrameChildren, AddChildLinkedAddsAndLinks)
{
    GuiFrame frame(frameRect, nullptr, nullptr);
    auto* view = new RecordingView({0, 0, 1, 1});
    const std::int32_t parameters[] = {2, 0};
    EXPECT_TRUE(frame.addChildLinked(view, 3, 2, parameters));
    EXPECT_EQ(frame.childAt(0), view);
    // The view, its tag, the count and the indices go in one call, and the table is sized as with
    // linkTag: 3 + 20 = 23.
    ASSERT_EQ(frame.tagTable().highestTag, 23);
    EXPECT_EQ(frame.tagTable().links[3].count, 2);
    EXPECT_EQ(frame.tagTable().links[3].indices[0], 2);
}

// One link changes the meaning of every tag in the frame. Without a table a tag of 0 or more is
// itself the parameter index; once a table exists, a tag with no entry or an empty one reports
// nothing.
TEST(FrameChildren, TagEditsRequestTheLinkedParameters)
{
    struct Case {
        const char* what;
        bool linkTagOne; // tag 1 -> parameter 0, tag 2 -> parameters 2 and 0
        std::int32_t tag;
        std::vector<std::int32_t> expected;
    };
    const Case cases[] = {
        {"no table: the tag itself", false, 5, {5}},
        {"no table: tag 0", false, 0, {0}},
        {"no table: a negative tag names nothing", false, -1, {}},
        {"linked tag", true, 1, {0}},
        {"two indices, in order", true, 2, {2, 0}},
        {"an empty entry", true, 0, {}},
        {"beyond the table", true, 30, {}},
        {"negative with a table", true, -1, {}},
    };
    for (const Case& test : cases) {
        // A fresh frame for each case, because a table made by one case would change what the next
        // case's tag means.
        RecordingOwner owner;
        GuiFrame frame(frameRect, nullptr, &owner);
        if (test.linkTagOne) {
            const std::int32_t zero = 0;
            const std::int32_t twoAndZero[] = {2, 0};
            // The table now reaches tag 21, so tag 2 fits without growth and the case with tag 30
            // lies outside it.
            frame.linkTag(1, 1, &zero);
            frame.linkTag(2, 2, twoAndZero);
        }
        frame.beginTagEdit(test.tag);
        EXPECT_EQ(owner.begun, test.expected) << test.what;
        EXPECT_TRUE(owner.ended.empty()) << test.what;
        frame.endTagEdit(test.tag);
        EXPECT_EQ(owner.ended, test.expected) << test.what;
        EXPECT_EQ(owner.begun, test.expected) << test.what;
    }
}

TEST(FrameChildren, TagEditsWithoutAnOwnerSendNothing)
{
    RecordingOwner owner;
    GuiFrame withoutOwner(frameRect, nullptr, nullptr);
    // A null owner is a permitted state, so both calls have to return without using it.
    withoutOwner.beginTagEdit(5);
    withoutOwner.endTagEdit(5);
    EXPECT_TRUE(owner.begun.empty());
    EXPECT_TRUE(owner.ended.empty());
    // The same calls with the owner do reach it.
    GuiFrame withOwner(frameRect, nullptr, &owner);
    withOwner.beginTagEdit(5);
    EXPECT_EQ(owner.begun, std::vector<std::int32_t>{5});
}

TEST(FrameChildren, EditorIdleAndOwnerEditorGoToTheFramesOwner)
{
    RecordingOwner owner;
    auto* editor = &owner;
    GuiFrame frame(frameRect, nullptr, editor);
    auto* view = new RecordingView({0, 0, 1, 1});
    EXPECT_EQ(view->ownerEditor(), nullptr);
    frame.addChild(view);
    EXPECT_EQ(frame.ownerEditor(), editor);
    // The view found no owner before addChild; being attached to the frame is what lets it reach
    // one.
    EXPECT_EQ(view->ownerEditor(), editor);

    frame.runEditorIdle();
    frame.runEditorIdle();
    EXPECT_EQ(owner.idleCycles, 2);
    GuiFrame editorless(frameRect, nullptr, nullptr);
    // Without an owner the idle call has nobody to pass on to and must simply return.
    editorless.runEditorIdle();
    EXPECT_EQ(editorless.ownerEditor(), nullptr);
}
