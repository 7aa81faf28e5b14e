// The drop target as an OLE object: its interfaces and reference count, and
// the cursor feedback it gives while data is dragged over the frame.
#include <gtest/gtest.h>

#include "support/DropData.h"
#include "support/DropScene.h"

namespace {

// Reports its own deletion, which the last Release performs.
class WatchedTarget : public FrameDropTarget {
  public:
    // The base gets a null frame, which is enough for counting references and answering for
    // interfaces. The flag is held by reference, so it must outlive the target.
    explicit WatchedTarget(bool& deleted) : FrameDropTarget(nullptr), deleted(deleted) {}
    ~WatchedTarget() override { deleted = true; }

  private:
    bool& deleted;
};

// nothing is a data object that offers neither format, while noData stands for a null pointer in
// place of the object.
enum class Offer { nothing, noData, text, files, both };

// One drag: what is offered, the keys and buttons held, and the effect expected from both
// DragEnter and DragOver.
struct FeedbackCase {
    const char* name;
    Offer offer;
    DWORD keyState;
    DWORD effect;
};

// Control turns a move into a copy, and the left button has no influence. When the data is refused
// the effect is none, whatever keys are held.
const FeedbackCase feedbackCases[] = {
    {"text moves", Offer::text, MK_LBUTTON, DROPEFFECT_MOVE},
    {"text with Control copies", Offer::text, MK_LBUTTON | MK_CONTROL, DROPEFFECT_COPY},
    {"files move", Offer::files, 0, DROPEFFECT_MOVE},
    {"files with Control copy", Offer::files, MK_CONTROL, DROPEFFECT_COPY},
    {"text and files with Control copy", Offer::both, MK_CONTROL, DROPEFFECT_COPY},
    {"neither format is refused", Offer::nothing, MK_LBUTTON, DROPEFFECT_NONE},
    {"neither format is refused, Control or not", Offer::nothing, MK_CONTROL, DROPEFFECT_NONE},
    {"no data is refused", Offer::noData, MK_CONTROL, DROPEFFECT_NONE},
};

// For both nothing and noData the object stays empty; the test itself passes a null pointer for
// noData.
void offer(DropData& data, Offer what)
{
    if (what == Offer::text || what == Offer::both)
        data.offerText("words", 6);
    if (what == Offer::files || what == Offer::both)
        data.offerFiles({"C:\\a.txt"});
}

} // namespace

TEST(DropTargetFeedback, DataWithTextAndFilesIsTakenAsText)
{
    DropScene scene;
    DropData data;
    offer(data, Offer::both);
    DWORD effect = DROPEFFECT_MOVE;
    EXPECT_EQ(scene.target->DragEnter(&data, 0, {5, 5}, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_MOVE));
    // Text is asked for first and answers, so the file list is never asked.
    EXPECT_EQ(data.queried, std::vector<CLIPFORMAT>{CF_TEXT});
}

TEST(DropTargetFeedback, DragEnterAndDragOverGiveTheEffectForTheDataAndTheKeys)
{
    DropScene scene;
    for (const FeedbackCase& test : feedbackCases) {
        SCOPED_TRACE(test.name);
        // The data is new for each case but the target is shared, so a decision left over from the
        // case before would show up as a wrong effect.
        DropData data;
        offer(data, test.offer);
        IDataObject* dragged = test.offer == Offer::noData ? nullptr : &data;
        // All three effects at once, a combination that no case expects, so an effect left
        // unwritten is noticed.
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        EXPECT_EQ(scene.target->DragEnter(dragged, test.keyState, {5, 5}, &effect), S_OK);
        EXPECT_EQ(effect, test.effect);
        // Reset because DragOver must write its own answer. It receives no data object and has to
        // rely on what DragEnter found out.
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        EXPECT_EQ(scene.target->DragOver(test.keyState, {6, 6}, &effect), S_OK);
        EXPECT_EQ(effect, test.effect);
        EXPECT_EQ(scene.target->DragLeave(), S_OK);
    }
    EXPECT_EQ(scene.record.calls, 0) << "feedback alone drops nothing";
}

TEST(DropTargetFeedback, EachDragEnterDecidesAfreshAndControlMayChangeDuringTheDrag)
{
    DropScene scene;
    DropData text;
    text.offerText("words", 6);
    DropData neither;
    DWORD effect = 0;
    scene.target->DragEnter(&text, 0, {}, &effect);
    // The same drag changes from copy to move as Control goes up, so the keys are read at each
    // DragOver and not just on entering.
    scene.target->DragOver(MK_CONTROL, {}, &effect);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
    scene.target->DragOver(0, {}, &effect);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_MOVE));
    scene.target->DragLeave();

    // The effect still holds the move of the last drag, and the text accepted there must not count
    // for this data.
    scene.target->DragEnter(&neither, MK_CONTROL, {}, &effect);
    scene.target->DragOver(MK_CONTROL, {}, &effect);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
}

TEST(DropTargetFeedback, ANullEffectFromOleIsLeftUnwritten)
{
    DropScene scene;
    DropData text;
    text.offerText("words", 6);
    EXPECT_EQ(scene.target->DragEnter(&text, MK_CONTROL, {}, nullptr), S_OK);
    EXPECT_EQ(scene.target->DragOver(MK_CONTROL, {}, nullptr), S_OK);
    EXPECT_EQ(scene.target->DragEnter(nullptr, 0, {}, nullptr), S_OK);
    // The missing effect pointer does not stop the drop itself: the text still reaches the view,
    // which makes the one call counted below.
    EXPECT_EQ(scene.target->Drop(&text, 0, {}, nullptr), S_OK);
    EXPECT_EQ(scene.record.calls, 1);
}

TEST(DropTargetObject, AnswersOnlyForItsOwnInterfacesAndDeletesItselfAtTheLastRelease)
{
    bool deleted = false;
    FrameDropTarget* target = new WatchedTarget(deleted);
    // A new target has no reference yet, so whoever creates it must call AddRef before anything
    // can release it.
    EXPECT_EQ(target->referenceCount, 0);
    EXPECT_EQ(target->AddRef(), 1u);

    void* out = nullptr;
    // Each successful query adds a reference for the pointer it hands out: 1 from AddRef and 2
    // from the queries make the 3 checked below.
    EXPECT_EQ(target->QueryInterface(IID_IDropTarget, &out), S_OK);
    EXPECT_EQ(out, static_cast<IDropTarget*>(target));
    EXPECT_EQ(target->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<IUnknown*>(target));
    EXPECT_EQ(target->referenceCount, 3);

    for (REFIID other : {IID_IDataObject, IID_IDropSource, IID_IClassFactory}) {
        // Starts as a valid pointer, so the null found afterwards must have been written by the
        // refused query.
        out = target;
        EXPECT_EQ(target->QueryInterface(other, &out), E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(target->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    // The refused queries, including the one without an out pointer, added no reference.
    EXPECT_EQ(target->referenceCount, 3);

    // Three releases balance the AddRef and the two successful queries. After the last one the
    // target is deleted and must not be touched; the flag can still be read because it belongs to
    // the test.
    EXPECT_EQ(target->Release(), 2u);
    EXPECT_EQ(target->Release(), 1u);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(target->Release(), 0u);
    EXPECT_TRUE(deleted);
}
