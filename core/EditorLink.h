// What the effect tells its editor: every parameter change, the data block
// of a parameter in a loaded program, and the information lines. The
// editor implements it where the platform has windows; the effect reaches
// its editor only through it, so the core needs none of the editor's code
// and works unchanged where there is no editor.
#pragma once

#include <cstdint>

class DitherEffect;
class DitherParameterSet;

class EditorLink {
  public:
    // Any thread a parameter change arrives on, the audio thread too: only
    // stores, never allocates, locks or touches a window.
    virtual void showParameter(std::int32_t index, float value) = 0;
    // User-interface thread, from program loading.
    virtual void setParameterData(std::int32_t index, const void* data, std::int32_t size,
                                  std::int32_t offset) = 0;
    // User-interface thread.
    virtual void setInfoLines(const char* first, const char* second, const char* third) = 0;

  protected:
    ~EditorLink() = default; // the effect deletes its editor as an EditorBase
};

// Makes the effect's editor, already attached to the effect; null where the
// platform has no editor. User-interface thread, once, while the effect
// initialises.
EditorLink* createDitherEditor(DitherEffect& effect, DitherParameterSet& parameters);
