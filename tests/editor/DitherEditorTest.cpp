// The plug-in's editor: its panel, its buttons as radio groups through the
// effect, and its life across openings.
#include <atomic>
#include <cstring>
#include <thread>

#include "DitherEditorFixture.h"
#include "core/ChunkLayout.h"
#include "core/DitherEffect.h"
#include "editor/DitherEditorLayout.h"
#include "gui/GuiBitmap.h"
#include "support/BitmapSizes.h"
#include "support/HostWindow.h"

namespace {

constexpr float kOn = 1.0f;
constexpr float kOff = 0.0f;
using Values = std::vector<float>;

// The default program: Normal and 16 lit.
const Values kDefaultLook{kOn, kOff, kOff, kOff, kOn, kOff, kOff};

std::uint32_t bitsOf(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

TEST_F(DitherEditorFixture, BeforeOpeningTheEditorHasItsRectangleAndBitmapsButNoFrame)
{
    EditorRect* rect = nullptr;
    EXPECT_EQ(dispatch(EffectOpcode::EditorRectQuery, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 161);
    EXPECT_EQ(rect->right, 282);
    EXPECT_EQ(record->flags, 0x039);
    EXPECT_EQ(editor->bitmaps.firstId, 1001);
    EXPECT_EQ(editor->bitmaps.count, 9);
    EXPECT_EQ(editor->frame, nullptr);
    EXPECT_EQ(editor->aboutPanel, nullptr);
    EXPECT_EQ(buttonValues(), Values(7, -99.0f));
}

TEST_F(DitherEditorFixture, OpeningBuildsTheBackdropAndTheEightControlsInLayoutOrder)
{
    struct Expected {
        std::int32_t tag, bitmapId;
        GuiRect bounds;
    };
    // The about panel over its hot spot, then each button at its corner,
    // one look of its bitmap (half its height) tall.
    std::vector<Expected> expected{{0, 1002, editorAboutHotSpot}};
    for (const EditorButtonRow& row : editorButtons) {
        const BitmapSize size = bitmapSize(row.bitmapId);
        expected.push_back(
            {row.tag, row.bitmapId, {row.x, row.y, row.x + size.width, row.y + size.height / 2}});
    }
    ASSERT_EQ(open(), 1);
    GuiFrame* frame = editor->frame;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->bounds.right, 282);
    EXPECT_EQ(frame->bounds.bottom, 161);
    EXPECT_EQ(frame->ownerEditor(), editor);
    EXPECT_EQ(frame->backdrop(), editor->bitmaps.bitmapFor(1001));
    ASSERT_EQ(frame->childCount(), 8);
    const GuiView* members[] = {editor->aboutPanel,      editor->normalButton,  editor->lowButton,
                                editor->nullGuardButton, editor->bitButtons[0], editor->bitButtons[1],
                                editor->bitButtons[2],   editor->bitButtons[3]};
    for (std::int32_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        auto* control = static_cast<GuiControl*>(frame->childAt(i));
        EXPECT_EQ(control, members[i]);
        EXPECT_EQ(control->getTag(), expected[i].tag);
        EXPECT_EQ(control->getBackground(), editor->bitmaps.bitmapFor(expected[i].bitmapId));
        EXPECT_EQ(control->observer, static_cast<ControlObserver*>(editor));
        const GuiRect& b = control->bounds;
        EXPECT_EQ((std::vector<int>{b.left, b.top, b.right, b.bottom}),
                  (std::vector<int>{expected[i].bounds.left, expected[i].bounds.top, expected[i].bounds.right,
                                    expected[i].bounds.bottom}));
    }
    EXPECT_EQ(buttonValues(), kDefaultLook);
}

TEST_F(DitherEditorFixture, TheAboutPanelShowsTheEditorsOwnLines)
{
    dispatch(EffectOpcode::EditorAttach);
    GuiTextSplashPanel* panel = editor->aboutPanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getValue(), 0.0f); // hidden
    EXPECT_EQ(panel->displayRect.right, 282);
    EXPECT_EQ(panel->displayRect.bottom, 161);
    EXPECT_EQ(panel->bitmapOffset.x, 0);
    EXPECT_EQ(panel->bitmapOffset.y, 0);
    EXPECT_EQ(panel->textColor.windowsValue(), colorBlack.windowsValue());
    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(panel->textLines[line], editor->infoLines[line]) << line;
    EXPECT_STREQ(editor->infoLines[0], "");
    EXPECT_STREQ(editor->infoLines[1], "");
    EXPECT_STREQ(editor->infoLines[2], "Version: 1.0.2");
    for (int line = 0; line < 3; ++line) {
        const GuiRect& shown = panel->lineRects[line];
        const GuiRect& laidOut = editorLineRects[line];
        EXPECT_EQ((std::vector<int>{shown.left, shown.top, shown.right, shown.bottom}),
                  (std::vector<int>{laidOut.left, laidOut.top, laidOut.right, laidOut.bottom}))
            << line;
    }
}

TEST_F(DitherEditorFixture, TagLinksNameTheParameterOfEachButton)
{
    ASSERT_EQ(open(), 1);
    const TagLink* links = editor->frame->tagTable().links;
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(editor->frame->tagTable().highestTag, 21); // linked in tag order, from tag 1
    EXPECT_EQ(links[0].count, 0);                        // the about panel
    const std::int32_t parameterOfTag[] = {-1, 0, 1, 1, 2, 2, 2, 2};
    for (std::int32_t tag = 1; tag <= 7; ++tag) {
        ASSERT_EQ(links[tag].count, 1) << tag;
        EXPECT_EQ(links[tag].indices[0], parameterOfTag[tag]) << tag;
    }
}

TEST_F(DitherEditorFixture, HostValuesReachTheButtonsAtTheNextTick)
{
    struct Case {
        std::int32_t index;
        float value;
        Values look; // Normal, Low, NullGuard, 8, 16, 20, 24
    };
    // Applied in order to one open editor; each row starts from the last.
    const Case cases[] = {
        {2, 0.2f, {kOn, kOff, kOff, kOn, kOff, kOff, kOff}}, // lights 8, although the set snaps it to 16
        {2, 0.8f, {kOn, kOff, kOff, kOff, kOff, kOff, kOn}}, // lights 24, although it snaps to 20
        {2, 0.4f, {kOn, kOff, kOff, kOff, kOn, kOff, kOff}},
        {2, 0.6f, {kOn, kOff, kOff, kOff, kOff, kOn, kOff}},
        {2, 0.25f, {kOn, kOff, kOff, kOff, kOff, kOn, kOff}}, // on a threshold: nothing changes
        {2, 0.5f, {kOn, kOff, kOff, kOff, kOff, kOn, kOff}},
        {2, 0.75f, {kOn, kOff, kOff, kOff, kOff, kOn, kOff}},
        {1, 0.5f, {0.5f, 0.5f, kOff, kOff, kOff, kOn, kOff}}, // both look lit
        {1, 1.0f, {kOff, kOn, kOff, kOff, kOff, kOn, kOff}},
        {0, 0.7f, {kOff, kOn, 0.7f, kOff, kOff, kOn, kOff}},
        {3, 1.0f, {kOff, kOn, 0.7f, kOff, kOff, kOn, kOff}}, // no such parameter
        {-1, 1.0f, {kOff, kOn, 0.7f, kOff, kOff, kOn, kOff}},
    };
    ASSERT_EQ(open(), 1);
    tick();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.value);
        const Values before = buttonValues();
        setParameter(c.index, c.value);
        // The value waits for the user-interface thread's refresh.
        EXPECT_EQ(buttonValues(), before);
        tick();
        EXPECT_EQ(buttonValues(), c.look);
    }
}

TEST_F(DitherEditorFixture, AClickSendsItsValueInsideOneEditAndTheButtonsFollowAsRadioGroups)
{
    struct Case {
        std::int32_t member; // index into buttonValues' order
        std::int32_t parameter;
        float sent;
        Values look;
    };
    // Clicked in order on one open editor, starting from the default program.
    const Case cases[] = {
        {6, 2, 1.0f, {kOn, kOff, kOff, kOff, kOff, kOff, kOn}},  // 24
        {5, 2, 0.66f, {kOn, kOff, kOff, kOff, kOff, kOn, kOff}}, // 20
        {5, 2, 0.66f, {kOn, kOff, kOff, kOff, kOff, kOn, kOff}}, // the lit 20 again: stays lit
        {4, 2, 0.33f, {kOn, kOff, kOff, kOff, kOn, kOff, kOff}}, // 16
        {3, 2, 0.0f, {kOn, kOff, kOff, kOn, kOff, kOff, kOff}},  // 8
        {0, 1, 0.0f, {kOn, kOff, kOff, kOn, kOff, kOff, kOff}},  // the lit Normal: stays lit
        {1, 1, 1.0f, {kOff, kOn, kOff, kOn, kOff, kOff, kOff}},  // Low
        {1, 1, 1.0f, {kOff, kOn, kOff, kOn, kOff, kOff, kOff}},  // Low again
        {0, 1, 0.0f, {kOn, kOff, kOff, kOn, kOff, kOff, kOff}},  // Normal
        {2, 0, 1.0f, {kOn, kOff, kOn, kOn, kOff, kOff, kOff}},   // NullGuard on
        {2, 0, 0.0f, {kOn, kOff, kOff, kOn, kOff, kOff, kOff}},  // and off
    };
    ASSERT_EQ(open(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.member << " sends " << c.sent);
        GuiToggleButton* buttons[] = {editor->normalButton,  editor->lowButton,     editor->nullGuardButton,
                                      editor->bitButtons[0], editor->bitButtons[1], editor->bitButtons[2],
                                      editor->bitButtons[3]};
        host.clearRequests();
        click(*buttons[c.member]);
        const std::vector<SeenRequest> expected{{HostOpcode::EditBegin, c.parameter, 0.0f},
                                                {HostOpcode::ParameterChanged, c.parameter, c.sent},
                                                {HostOpcode::EditEnd, c.parameter, 0.0f}};
        EXPECT_EQ(editRequests(), expected);
        EXPECT_EQ(buttonValues(), c.look);
        EXPECT_EQ(buttons[c.member]->getDrawnValue(), buttons[c.member]->getValue()) << "not repainted";
    }
    // The sent word lengths are the single-precision constants.
    EXPECT_EQ(bitsOf(0.33f), 0x3EA8F5C3u);
    EXPECT_EQ(bitsOf(0.66f), 0x3F28F5C3u);
    EXPECT_FLOAT_EQ(TestHost::getParameter(record, ParamQuant), 0.0f);
}

TEST_F(DitherEditorFixture, AClickedWordLengthSnapsToItsStepInTheEffect)
{
    ASSERT_EQ(open(), 1);
    const float steps[] = {0.0f, 1.0f / 3, 2.0f / 3, 1.0f};
    for (int i = 3; i >= 0; --i) {
        click(*editor->bitButtons[i]);
        EXPECT_FLOAT_EQ(TestHost::getParameter(record, ParamQuant), steps[i]) << i;
    }
}

TEST_F(DitherEditorFixture, NullGuardSetToAFractionTurnsOnAtAClick)
{
    ASSERT_EQ(open(), 1);
    setParameter(0, 0.7f);
    tick();
    host.clearRequests();
    click(*editor->nullGuardButton); // 0.7 truncates to 0 before it flips
    ASSERT_EQ(editRequests().size(), 3u);
    EXPECT_EQ(editRequests()[1], (SeenRequest{HostOpcode::ParameterChanged, 0, 1.0f}));
    EXPECT_EQ(editor->nullGuardButton->getValue(), 1.0f);
}

TEST_F(DitherEditorFixture, TheAboutPanelShowsAndHidesWithoutSendingAValue)
{
    ASSERT_EQ(open(), 1);
    GuiTextSplashPanel* panel = editor->aboutPanel;
    host.clearRequests();
    click(*panel);
    EXPECT_EQ(panel->getValue(), 1.0f);
    EXPECT_EQ(panel->bounds.right, 282);
    EXPECT_EQ(editor->frame->modalChild(), panel);
    click(*panel);
    EXPECT_EQ(panel->getValue(), 0.0f);
    EXPECT_EQ(panel->bounds.right, 82);
    EXPECT_EQ(editor->frame->modalChild(), nullptr);
    EXPECT_TRUE(editRequests().empty()); // tag 0 names no parameter
    EXPECT_EQ(buttonValues(), kDefaultLook);
}

TEST_F(DitherEditorFixture, ALoadedProgramShowsItsValuesAsTheProgramHoldsThem)
{
    ASSERT_EQ(open(), 1);
    dispatch(EffectOpcode::ProgramSelect, 0, 3); // "Low Auto"
    tick();
    EXPECT_EQ(buttonValues(), (Values{kOff, kOn, kOn, kOff, kOn, kOff, kOff}));

    // A program chunk with "Quant" 0.2: the program takes it as loading
    // does, on its step (1/3, 16 bits), and the buttons show that, as the
    // engine plays it.
    std::uint8_t chunk[kProgramChunkSize] = {};
    const std::uint8_t quant[4] = {0x3E, 0x4C, 0xCC, 0xCD}; // 0.2f, most significant byte first
    std::memcpy(chunk + 8, quant, sizeof quant);
    std::strcpy(reinterpret_cast<char*>(chunk + 12), "Fifth");
    dispatch(EffectOpcode::ChunkImport, 1, sizeof chunk, chunk);
    tick();
    EXPECT_EQ(buttonValues(), (Values{kOn, kOff, kOff, kOff, kOn, kOff, kOff}));
    EXPECT_FLOAT_EQ(TestHost::getParameter(record, ParamQuant), 1.0f / 3);
}

TEST_F(DitherEditorFixture, ClosingReleasesTheControlsAndReopeningReadsTheValuesAgain)
{
    GuiBitmap* const bitmaps[] = {editor->bitmaps.bitmapFor(1001), editor->bitmaps.bitmapFor(1006)};
    ASSERT_EQ(open(), 1);
    GuiToggleButton* button = editor->bitButtons[3];
    button->retain();
    EXPECT_EQ(bitmaps[1]->referenceCount, 2); // the table's and the button's
    dispatch(EffectOpcode::EditorDetach);
    EXPECT_EQ(editor->frame, nullptr);
    EXPECT_EQ(editor->aboutPanel, nullptr);
    EXPECT_EQ(buttonValues(), Values(7, -99.0f));
    EXPECT_EQ(button->refCount(), 1) << "the frame did not release the button";
    button->release(); // deletes it, and with it its bitmap reference
    EXPECT_EQ(bitmaps[0]->referenceCount, 1);
    EXPECT_EQ(bitmaps[1]->referenceCount, 1);

    // While closed, shown values go nowhere; the next opening reads the set.
    setParameter(2, 0.2f); // snapped to 16 bits in the set
    setParameter(1, 1.0f);
    ASSERT_EQ(open(), 1);
    tick();
    EXPECT_EQ(buttonValues(), (Values{kOff, kOn, kOff, kOff, kOn, kOff, kOff}));
    // The same bitmaps serve the new controls.
    EXPECT_EQ(editor->bitmaps.bitmapFor(1001), bitmaps[0]);
    EXPECT_EQ(editor->frame->backdrop(), bitmaps[0]);
    EXPECT_EQ(editor->bitButtons[3]->getBackground(), bitmaps[1]);
}

TEST_F(DitherEditorFixture, InformationLinesReachTheEditorAndOpeningWritesItsOwn)
{
    EXPECT_STREQ(editor->infoLines[0], "????????????");
    auto* effect = static_cast<DitherEffect*>(static_cast<EffectBase*>(record->object));
    effect->forwardInfoLines("first", "second", "third");
    EXPECT_STREQ(editor->infoLines[0], "first");
    EXPECT_STREQ(editor->infoLines[2], "third");
    ASSERT_EQ(open(), 1);
    EXPECT_STREQ(editor->infoLines[1], "");
    EXPECT_STREQ(editor->infoLines[2], "Version: 1.0.2");
}

TEST_F(DitherEditorFixture, ValuesFromAnotherThreadWhileTheEditorOpensAndClosesEndAsTheLastOneSent)
{
    // Host automation on its own thread, while the user-interface thread
    // opens, ticks and closes the editor: the buttons are never touched from
    // the automation thread, and the last value sent is what they show.
    std::atomic<bool> stop{false};
    std::atomic<float> lastSent{0.0f};
    std::thread automation([&] {
        for (int round = 0; !stop.load(); ++round) {
            const float value = round % 2 ? 1.0f : 0.0f;
            TestHost::setParameter(record, ParamMode, value);
            lastSent.store(value);
        }
    });
    for (int round = 0; round < 200; ++round) {
        open();
        tick();
        dispatch(EffectOpcode::EditorDetach);
    }
    // Left open while values still arrive: the last of them must reach the
    // buttons at the next tick after the automation ends.
    ASSERT_EQ(open(), 1);
    tick();
    stop.store(true);
    automation.join();
    tick();
    EXPECT_EQ(editor->lowButton->getValue(), lastSent.load());
    EXPECT_EQ(editor->normalButton->getValue(), 1.0f - lastSent.load());
}

TEST_F(DitherEditorFixture, AnEffectClosedWithItsEditorOpenTakesTheWindowAlong)
{
    HostWindow parent(300, 200, false);
    ASSERT_EQ(open(parent.window), 1);
    HWND child = GetWindow(parent.window, GW_CHILD);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(host.close(record), 1); // no detach first
    record = nullptr;
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(DitherEditorFixture, AttachingAgainWithoutDetachReplacesTheWindow)
{
    HostWindow parent(300, 200, false);
    ASSERT_EQ(open(parent.window), 1);
    HWND first = GetWindow(parent.window, GW_CHILD);
    ASSERT_EQ(open(parent.window), 1);
    EXPECT_FALSE(IsWindow(first));
    HWND second = GetWindow(parent.window, GW_CHILD);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr) << "more than one editor window";
    dispatch(EffectOpcode::EditorDetach);
    EXPECT_EQ(GetWindow(parent.window, GW_CHILD), nullptr);
}
