// The portable editor base: attaching to the effect and its defaults.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ProbeEffect.h"
#include "host/EditorBase.h"
#include "support/Send.h"

namespace {

// Shows the protected fields and counts refreshes.
class PlainEditor : public EditorBase {
  public:
    using EditorBase::EditorBase;
    void refresh() override { ++refreshes; }
    void* parent() const { return parentWindow; }
    std::int32_t pending() const { return refreshPending.load(); }
    int refreshes = 0;
};

} // namespace

TEST(EditorBase, ConstructionAttachesTheEditorToTheEffect)
{
    ProbeLog log;
    ProbeEffect effect(log);
    effect.enableMono(true);
    effect.enableOverwriting(true);
    effect.enableChunkPrograms(true);
    ASSERT_EQ(0x038, effect.record.flags);

    auto* editor = new PlainEditor(&effect);
    EXPECT_EQ(0x039, effect.record.flags);
    EXPECT_EQ(editor, effect.attachedEditor());
    EXPECT_EQ(nullptr, editor->parent());
    EXPECT_EQ(0, editor->pending());

    PlainEditor detached(nullptr); // belongs to no effect
    EXPECT_EQ(nullptr, detached.parent());
}

TEST(EditorBase, DefaultsAnswerNeutrallyThroughTheDispatcher)
{
    ProbeLog log;
    ProbeEffect effect(log);
    auto* editor = new PlainEditor(&effect);

    EditorRect stale{};
    EditorRect* rect = &stale;
    EXPECT_EQ(0, send(effect, EffectOpcode::EditorRectQuery, 0, 0, &rect));
    EXPECT_EQ(nullptr, rect);

    int window;
    EXPECT_EQ(0, send(effect, EffectOpcode::EditorAttach, 0, 0, &window));
    EXPECT_EQ(&window, editor->parent());
    EXPECT_EQ(0, send(effect, EffectOpcode::EditorDetach));
    EXPECT_EQ(&window, editor->parent());

    EXPECT_EQ(-1, send(effect, EffectOpcode::EditorKeyPress, 65, 0x25, nullptr, 1.0f));
    EXPECT_EQ(-1, send(effect, EffectOpcode::EditorKeyRelease, 65, 0x25, nullptr, 1.0f));
    EXPECT_EQ(0, send(effect, EffectOpcode::KnobModeChange, 0, 1));
    EXPECT_FALSE(editor->wheel(1.0f));
}

TEST(EditorBase, IdleTickRunsARequestedRefreshOnce)
{
    ProbeLog log;
    ProbeEffect effect(log);
    auto* editor = new PlainEditor(&effect);

    send(effect, EffectOpcode::EditorTick);
    EXPECT_EQ(0, editor->refreshes);
    editor->requestRefresh();
    EXPECT_EQ(1, editor->pending());
    send(effect, EffectOpcode::EditorTick);
    send(effect, EffectOpcode::EditorTick);
    EXPECT_EQ(1, editor->refreshes);
    EXPECT_EQ(0, editor->pending());
}

// Host automation can raise the request on the audio thread while the
// user-interface thread ticks; ThreadSanitizer sees any unsynchronised
// access, and no request may be lost: one made after the last refresh
// began is still pending for the next tick.
TEST(EditorBase, RefreshRequestedOnAnotherThreadIsTakenByTheNextTick)
{
    ProbeLog log;
    ProbeEffect effect(log);
    auto* editor = new PlainEditor(&effect);
    constexpr int requestCount = 20000;

    std::atomic<bool> done{false};
    std::thread automation([&] {
        for (int i = 0; i < requestCount; ++i)
            editor->requestRefresh();
        done.store(true);
    });
    while (!done.load())
        send(effect, EffectOpcode::EditorTick);
    automation.join();

    // The requests made after the last tick above are still pending: one
    // more tick takes them, and nothing is left.
    send(effect, EffectOpcode::EditorTick);
    EXPECT_GE(editor->refreshes, 1);
    EXPECT_EQ(0, editor->pending());
    const int beforeLastTick = editor->refreshes;
    editor->requestRefresh();
    send(effect, EffectOpcode::EditorTick);
    EXPECT_EQ(beforeLastTick + 1, editor->refreshes);
    EXPECT_EQ(0, editor->pending());
}
