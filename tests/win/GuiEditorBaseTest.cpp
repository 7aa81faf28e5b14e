// The window-owning editor base as the host reaches it: attaching to the
// effect, the editor opcodes, keys handed to the frame, and the frame's
// edits turned into host requests.
#include <gtest/gtest.h>

#include <vector>

#include "CountingEditor.h"
#include "gui/GuiFrame.h"
#include "gui/Windows.h"
#include "host/HostOpcode.h"
#include "host/KeyEvent.h"
#include "support/RecordingEffect.h"
#include "support/Send.h"

namespace {

// A child view that answers keys as the test sets and notes the last one.
class KeyView : public GuiView {
  public:
    KeyView(std::int32_t pressAnswer, std::int32_t releaseAnswer)
        : GuiView(GuiRect{0, 0, 10, 10}), pressAnswer(pressAnswer), releaseAnswer(releaseAnswer)
    {
    }
    // Notes the key even when the answer is -1, so lastKey shows that a view was asked, not that
    // it took the key.
    std::int32_t onKeyPressed(KeyEvent* key) override
    {
        lastKey = *key;
        return pressAnswer;
    }
    std::int32_t onKeyReleased(KeyEvent* key) override
    {
        lastKey = *key;
        return releaseAnswer;
    }

    std::int32_t pressAnswer;
    std::int32_t releaseAnswer;
    KeyEvent lastKey{};
};

} // namespace

TEST(GuiEditorBase, ConstructionAttachesTheEditorWithNoFrame)
{
    RecordingEffect effect;
    // These three bits are set first so that the check after construction shows the editor adding
    // 0x001 while leaving 0x038 as it was.
    effect.enableMono(true);
    effect.enableOverwriting(true);
    effect.enableChunkPrograms(true);
    ASSERT_EQ(0x038, effect.record.flags);

    const std::uint32_t before = GetTickCount();
    auto* editor = new CountingEditor(&effect);
    const std::uint32_t after = GetTickCount();
    EXPECT_EQ(0x039, effect.record.flags);
    EXPECT_EQ(editor, effect.attachedEditor());
    EXPECT_EQ(nullptr, editor->frame);
    EXPECT_EQ(nullptr, editor->parent());
    EXPECT_FALSE(editor->inIdleCycle);
    // The subtraction is unsigned, so a tick set before the first reading wraps to a huge number
    // and fails, as does one set after the second reading. It also holds if the tick count wraps
    // in between.
    EXPECT_EQ(0, editor->pending());
    // The first cycle is due at once.
    EXPECT_LE(editor->nextIdleTick - before, after - before);
}

TEST(GuiEditorBase, EditorOpcodesReachTheEditor)
{
    RecordingEffect effect;
    auto* editor = new CountingEditor(&effect);

    EditorRect* rect = nullptr;
    EXPECT_EQ(1, send(effect, EffectOpcode::EditorRectQuery, 0, 0, &rect));
    EXPECT_EQ(editor->rectField(), rect);

    // Only the address matters: it stands for the parent window handle and is compared with what
    // the editor keeps, so the value is never set.
    int window;
    EXPECT_EQ(0, send(effect, EffectOpcode::EditorAttach, 0, 0, &window));
    EXPECT_EQ(&window, editor->parent());
    EXPECT_EQ(1, editor->pending()); // opening asks for a refresh

    // The base's tick uses up the pending request: one refresh runs and the flag falls back to 0.
    EXPECT_EQ(0, send(effect, EffectOpcode::EditorTick));
    EXPECT_EQ(1, editor->idleTicks);
    EXPECT_EQ(1, editor->refreshes);
    EXPECT_EQ(0, editor->pending());

    // With no frame attached there is nobody to take a key, so both key opcodes answer -1.
    EXPECT_EQ(-1, send(effect, EffectOpcode::EditorKeyPress, 65, 0x25, nullptr, 1.0f));
    EXPECT_EQ(-1, send(effect, EffectOpcode::EditorKeyRelease, 65, 0x25, nullptr, 1.0f));
    EXPECT_FALSE(editor->wheel(1.0f));

    // This variable outlives the test, so it is reset first; the 2 read back can then only come
    // from the opcode.
    knobMode = 0;
    EXPECT_EQ(1, send(effect, EffectOpcode::KnobModeChange, 0, 2));
    EXPECT_EQ(2, knobMode);

    EXPECT_EQ(0, send(effect, EffectOpcode::EditorDetach));
    // Detaching leaves the parent pointer as it was, so a non-null parent doesn't mean that the
    // editor is open.
    EXPECT_EQ(&window, editor->parent());
}

TEST(GuiEditorBase, ShowParameterRequestsARefresh)
{
    RecordingEffect effect;
    auto* editor = new CountingEditor(&effect);
    // Only the request is made here; the refresh itself is left to an idle tick.
    editor->showParameter(2, 0.5f);
    EXPECT_EQ(1, editor->pending());
}

TEST(GuiEditorBase, KeysGoToTheFrameWhileItExists)
{
    RecordingEffect effect;
    auto* editor = new CountingEditor(&effect);
    auto* frame = new GuiFrame(GuiRect{0, 0, 282, 161}, nullptr, editor);
    editor->frame = frame;

    // The topmost child that answers other than -1 has the key.
    auto* below = new KeyView(5, 6);
    // Added last, so it is asked first. It declines presses but takes releases, which lets one
    // pair of views show both paths.
    auto* above = new KeyView(-1, 9);
    frame->addChild(below);
    frame->addChild(above);

    // The upper view answers -1, so the press falls through to the lower one and its 5 comes back.
    // The opcode's index arrives as the character, its value as the virtual key and the float 1.0
    // as modifiers 1.
    EXPECT_EQ(5, send(effect, EffectOpcode::EditorKeyPress, 65, 0x25, nullptr, 1.0f));
    EXPECT_EQ(65, below->lastKey.character);
    EXPECT_EQ(0x25, below->lastKey.virtualKey);
    EXPECT_EQ(1, below->lastKey.modifiers);
    // The upper view takes the release with 9, so the lower view's 6 must not appear.
    EXPECT_EQ(9, send(effect, EffectOpcode::EditorKeyRelease, 66, 0x26));
    EXPECT_EQ(66, above->lastKey.character);

    above->pressAnswer = -1;
    below->pressAnswer = -1;
    EXPECT_EQ(-1, send(effect, EffectOpcode::EditorKeyPress, 65, 0x25));

    // The editor's pointer is cleared before the frame goes, as the next key opcode would
    // otherwise reach a deleted frame.
    editor->frame = nullptr;
    delete frame;
    EXPECT_EQ(-1, send(effect, EffectOpcode::EditorKeyRelease, 66, 0x26));
}

TEST(GuiEditorBase, TheFramesEditsBecomeHostRequests)
{
    RecordingEffect effect;
    auto* editor = new CountingEditor(&effect);
    GuiFrame frame(GuiRect{0, 0, 282, 161}, nullptr, editor);
    // One tag can stand for several parameters. The order 2, 0 is deliberately not ascending, so
    // the checks also show that requests follow the order given here.
    const std::int32_t twoAndZero[] = {2, 0};
    frame.linkTag(1, 2, twoAndZero);
    frame.beginTagEdit(1);
    frame.endTagEdit(1);
    EXPECT_EQ(effect.indicesOf(HostOpcode::EditBegin), (std::vector<std::int32_t>{2, 0}));
    EXPECT_EQ(effect.indicesOf(HostOpcode::EditEnd), (std::vector<std::int32_t>{2, 0}));

    // An editor of no effect has nobody to tell: its frame's edits go nowhere.
    CountingEditor effectless(nullptr);
    GuiFrame withoutEffect(GuiRect{0, 0, 282, 161}, nullptr, &effectless);
    withoutEffect.beginTagEdit(5);
    withoutEffect.endTagEdit(5);
    // Still the two begins and two ends of the first frame.
    EXPECT_EQ(effect.requests.size(), 4u);
}
