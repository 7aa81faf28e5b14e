// The editor as the effect's dispatcher sees it: the link to the effect,
// the host's parent window, the rectangle and a refresh request. Derived
// editors (the window-owning bases and the plug-in's own editor) override
// the operations they need; the defaults here do nothing.
//
// Every operation is called on the host's user-interface thread, through
// the editor opcodes or by the effect, except requestRefresh: the effect
// raises it on whatever thread a parameter change arrives on (host
// automation may come from the audio thread), so the request is an atomic
// flag that idleTick takes on the user-interface thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "host/EditorRect.h"
#include "host/KeyEvent.h"

class EffectBase;

class EditorBase {
  public:
    // Attaches itself: the effect's editor becomes this one and the record
    // shows FlagHasEditor. A null effect is allowed and attaches nothing.
    explicit EditorBase(EffectBase* effect);
    EditorBase(const EditorBase&) = delete;
    EditorBase& operator=(const EditorBase&) = delete;

    // The virtual operations, in slot order; a slot the plug-in's editor
    // does not use keeps its place all the same, since the order is part of
    // the base's binary interface.

    // Does not detach from the effect: the effect deletes its editor last.
    virtual ~EditorBase();
    // Stores the address of the editor's rectangle through rectOut and
    // answers 1, or stores null and answers 0 (this base has no size).
    virtual std::int32_t queryRect(EditorRect** rectOut);
    // parent: the host's native window handle.
    virtual std::int32_t openEditor(void* parent);
    virtual void closeEditor();
    // Runs a requested refresh.
    virtual void idleTick();
    virtual void refresh();
    // Any thread; lock-free.
    virtual void requestRefresh();
    // Answer -1 when the key is not handled.
    virtual std::int32_t keyDown(KeyEvent* key);
    virtual std::int32_t keyUp(KeyEvent* key);
    virtual std::int32_t applyKnobMode(std::int32_t mode);
    virtual bool wheel(float distance);

  protected:
    EffectBase* effect;                       // not owned
    void* parentWindow;                       // the host's window given to openEditor; null until then
    std::atomic<std::int32_t> refreshPending; // 1 while a requested refresh has not run
    EditorRect rect;                          // set by the derived editor; the bases never write it
};
