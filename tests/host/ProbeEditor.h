// An editor whose dispatcher-facing operations note their calls in a
// ProbeLog and answer its integer.
#pragma once

#include "ProbeLog.h"
#include "host/EditorBase.h"

// Turns each editor call into one ProbeLog entry holding the method's name and its arguments as
// integers, so a test can compare what arrived with what it sent. The log is held by reference and
// also written by the destructor, so it must outlive the editor.
class ProbeEditor : public EditorBase {
  public:
    ProbeEditor(EffectBase* effect, ProbeLog& log) : EditorBase(effect), log(log) {}
    ~ProbeEditor() override { log.editorDestroyed = true; }

    std::int32_t queryRect(EditorRect** rectOut) override
    {
        // Notes only the address; *rectOut stays as the caller left it.
        log.note("queryRect", {addressOf(rectOut)});
        return log.answers.integer;
    }
    std::int32_t openEditor(void* parent) override
    {
        log.note("openEditor", {addressOf(parent)});
        return log.answers.integer;
    }
    void closeEditor() override { log.note("closeEditor"); }
    void idleTick() override { log.note("idleTick"); }
    std::int32_t keyDown(KeyEvent* key) override { return noteKey("keyDown", key); }
    std::int32_t keyUp(KeyEvent* key) override { return noteKey("keyUp", key); }
    std::int32_t applyKnobMode(std::int32_t mode) override
    {
        log.note("applyKnobMode", {mode});
        return log.answers.integer;
    }

  private:
    // Reads three fields through key, so key must not be null.
    std::int32_t noteKey(const char* name, KeyEvent* key)
    {
        log.note(name, {key->character, key->virtualKey, key->modifiers});
        return log.answers.integer;
    }

    ProbeLog& log;
};
