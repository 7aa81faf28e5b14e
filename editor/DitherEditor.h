// The plug-in's editor: a fixed 282 x 161 panel drawn from bitmap 1001 with
// seven two-state buttons over it (NullGuard; Normal and Low for the noise
// level; 8, 16, 20 and 24 for the word length) and an about panel behind
// the product name. A click never sets a button's look by itself: the
// editor sends the click's parameter value to the effect, and the effect
// shows every parameter change back through showParameter, which is what
// makes Normal/Low and the word-length buttons radio groups.
//
// Threads: everything runs on the host's user-interface thread except
// showParameter, which the effect calls on whatever thread a parameter
// change arrives on (host automation may come from the audio thread). It
// never touches a control, since the user-interface thread creates and
// destroys them as the editor opens and closes: it stores the value in the
// editor's own atomics and requests a refresh, and the user-interface
// thread moves the values into the buttons (refresh, controlChanged).
//
// The effect sees the editor only as its EditorLink, so the core builds
// where there is no editor.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/DitherParameterSet.h"
#include "core/EditorLink.h"
#include "editor/BitmapTable.h"
#include "dsp/WordLengths.h"
#include "editor/ControlObserver.h"
#include "editor/DitherEditorLayout.h"
#include "gui/GuiRect.h"
#include "host/win/InfoEditorBase.h"

class DitherEffect;
class GuiTextSplashPanel;
class GuiToggleButton;

class DitherEditor : public InfoEditorBase, public ControlObserver, public EditorLink {
  public:
    static constexpr std::int32_t backdropId = editorBackdropId;
    static constexpr std::int32_t aboutId = editorAboutId;
    static constexpr std::int32_t bitmapCount = editorBitmapCount;
    static constexpr std::int32_t bitButtonCount = kWordLengthCount;

    // Loads the bitmaps and sets the editor's rectangle; the bases attach
    // the editor to the effect.
    DitherEditor(DitherEffect* effect, DitherParameterSet& parameterSet);
    // Closes a window the host left open, then releases the bitmaps.
    ~DitherEditor() override;

    // Builds the frame, the backdrop and the eight controls, with the button
    // values read from the parameter set; false when the frame or the about
    // panel cannot be made. A second call while open first closes the
    // window it already has.
    std::int32_t openEditor(void* parent) override;
    // Destroys the frame, which releases the controls.
    void closeEditor() override;
    // Moves the values shown since the last refresh into the buttons.
    void refresh() override;
    // Any thread: stores the value for the buttons of parameter index (none
    // for an index outside 0 to 2) and requests a refresh.
    void showParameter(std::int32_t index, float value) override;

    // A parameter held as a data block, handed over by program loading;
    // this editor shows none, so it is ignored.
    void setParameterData(std::int32_t index, const void* data, std::int32_t size,
                          std::int32_t offset) override;
    // The information lines as the base keeps them.
    void setInfoLines(const char* first, const char* second, const char* third) override
    {
        InfoEditorBase::setInfoLines(first, second, third);
    }

    // A control the user changed: its parameter value goes to the effect,
    // and the control shows the outcome at once.
    void controlChanged(PaintContext& context, GuiControl* control) override;

    DitherParameterSet& parameterSet; // the effect's; not owned
    BitmapTable bitmaps;
    // The controls while the editor is open, owned by the frame; else null.
    GuiTextSplashPanel* aboutPanel = nullptr;
    GuiToggleButton* normalButton = nullptr;
    GuiToggleButton* lowButton = nullptr;
    GuiToggleButton* nullGuardButton = nullptr;
    GuiToggleButton* bitButtons[bitButtonCount] = {}; // in the order of kWordLengths

  private:
    // Hands a new control to the frame; false (and the control gone) when
    // there is none or the frame cannot take it.
    template <typename Control> bool adopt(Control*& control);
    // The member that holds the button with that tag (1 to the number of
    // buttons; see DitherEditorLayout.h).
    GuiToggleButton*& buttonWithTag(std::int32_t tag);
    void addToggleButton(GuiToggleButton*& member, std::int32_t x, std::int32_t y, std::int32_t tag,
                         std::int32_t bitmapId);
    // Sets the buttons of one parameter from its normalised value.
    void showOnButtons(std::int32_t index, float value);
    void showQuant(float quant);
    // The values shown since the last call, into the buttons.
    void applyShownValues();
    void discardShownValues();

    // A value showParameter stored, and whether the buttons still lack it.
    struct ShownValue {
        std::atomic<float> value{0.0f};
        std::atomic<bool> fresh{false};
    };
    ShownValue shownValues[kDitherParameterCount];
};
