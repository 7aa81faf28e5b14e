// The editor end to end: Stipple.dll opened by the test host, its editor
// attached to a real window, painted, read back from the screen and clicked
// with the real mouse.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/DitherParameters.h"
#include "editor/DitherEditorLayout.h"
#include "gui/GuiBitmap.h"
#include "host/EditorRect.h"
#include "support/DesktopLock.h"
#include "support/HostWindow.h"
#include "support/MouseInput.h"
#include "support/OpenEffect.h"
#include "support/StippleResources.h"
#include "support/WindowCapture.h"
#include "tools/testhost/TestHost.h"

namespace {

// Lit or not, per button in the editor's layout order: Normal, Low,
// NullGuard, 8, 16, 20, 24.
using Look = std::vector<bool>;

const Look kDefaultLook{true, false, false, false, true, false, false};

// Bitmap 1001 with the on look of every lit button pasted where it sits.
PixelImage panelWith(const Look& lit)
{
    GuiBitmap* panel = new GuiBitmap(1001);
    PixelImage image = readBitmap(panel->handle);
    panel->release();
    for (std::int32_t i = 0; i < editorButtonCount; ++i) {
        if (!lit[i])
            continue;
        const EditorButtonRow& row = editorButtons[i];
        GuiBitmap* button = new GuiBitmap(row.bitmapId);
        const PixelImage looks = readBitmap(button->handle);
        const std::int32_t half = looks.height / 2;
        for (std::int32_t y = 0; y < half; ++y) {
            for (std::int32_t x = 0; x < looks.width; ++x)
                image.pixels[std::size_t(row.y + y) * image.width + row.x + x] = looks.at(x, half + y);
        }
        button->release();
    }
    return image;
}

constexpr GuiRect kWholePanel{0, 0, 282, 161};

// The region of the capture shows exactly the expected pixels.
void expectShows(const PixelImage& shown, const PixelImage& expected, const GuiRect& region = kWholePanel)
{
    const RegionDifference difference = compareRegion(shown, {region.left, region.top}, expected, region);
    EXPECT_EQ(difference.count, 0) << "first at " << difference.first.x << ", " << difference.first.y;
}

class EditorWindow : public OpenEffect {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(useStippleResources()) << "Stipple.dll did not load";
        OpenEffect::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(dispatch(EffectOpcode::EditorAttach, 0, 0, parent.window), 1);
        editorWindow = GetWindow(parent.window, GW_CHILD);
        ASSERT_NE(editorWindow, nullptr);
        settle();
    }
    // A host's idle tick, and the paints it leads to.
    void settle()
    {
        pumpMessages();
        dispatch(EffectOpcode::EditorTick);
        pumpMessages();
    }
    PixelImage shown() const { return captureWindow(editorWindow); }

    // Presses and lets go of the left button over a point of the editor;
    // the press is handled while the button is still down, as the buttons
    // read its state from Windows.
    void clickAt(GuiPoint where)
    {
        POINT screen{where.x, where.y};
        ClientToScreen(editorWindow, &screen);
        SetCursorPos(screen.x, screen.y);
        pumpMessages();
        pressMouse(MouseButton::left, true);
        pumpMessages();
        pressMouse(MouseButton::left, false);
        settle();
    }

    // The edit and parameter requests as (opcode, index, value) texts.
    std::vector<std::string> editRequests() const
    {
        std::vector<std::string> seen;
        for (const HostRequest& request : host.requests()) {
            const auto opcode = static_cast<HostOpcode>(request.opcode);
            const std::string index = std::to_string(request.index);
            if (opcode == HostOpcode::EditBegin)
                seen.push_back("begin " + index);
            else if (opcode == HostOpcode::EditEnd)
                seen.push_back("end " + index);
            else if (opcode == HostOpcode::ParameterChanged)
                seen.push_back("value " + index + " " + std::to_string(request.opt));
        }
        return seen;
    }

    DesktopLock desktop; // first: held while the window below is shown
    HostWindow parent{282, 161, true, 40, 40};
    HWND editorWindow = nullptr;
};

} // namespace

TEST_F(EditorWindow, TheHostSeesTheRectangleAndAChildWindowOfThePluginClass)
{
    EditorRect* rect = nullptr;
    ASSERT_EQ(dispatch(EffectOpcode::EditorRectQuery, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ((std::vector<int>{rect->top, rect->left, rect->bottom, rect->right}),
              (std::vector<int>{0, 0, 161, 282}));
    EXPECT_EQ(record->flags, 0x039);

    char className[64] = {};
    GetClassNameA(editorWindow, className, sizeof className);
    ASSERT_EQ(std::strlen(className), 14u) << className;
    EXPECT_EQ(std::string(className, 6), "Plugin");
    for (int i = 6; i < 14; ++i)
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(className[i]))) << className;
    char title[64] = {};
    GetWindowTextA(editorWindow, title, sizeof title);
    EXPECT_STREQ(title, "Window");
    RECT client{};
    GetClientRect(editorWindow, &client);
    EXPECT_EQ(client.right, 282);
    EXPECT_EQ(client.bottom, 161);
}

TEST_F(EditorWindow, ThePaintedPanelShowsTheButtonsOfTheCurrentValues)
{
    const PixelImage capture = shown();
    CreateDirectoryA("screenshots", nullptr);
    EXPECT_TRUE(writeBmpFile(capture, "screenshots/editor-open.bmp"));
    ASSERT_EQ(capture.width, 282);
    ASSERT_EQ(capture.height, 161);
    expectShows(capture, panelWith(kDefaultLook));
}

TEST_F(EditorWindow, AClickOn24TellsTheHostAndLightsTheButton)
{
    host.clearRequests();
    clickAt({231, 130});
    EXPECT_EQ(editRequests(), (std::vector<std::string>{"begin 2", "value 2 1.000000", "end 2"}));
    EXPECT_EQ(TestHost::getParameter(record, ParamQuant), 1.0f);
    expectShows(shown(), panelWith({true, false, false, false, false, false, true}));
}

TEST_F(EditorWindow, TheAboutPanelShowsOnTheProductNameAndHidesOnTheNextClick)
{
    GuiBitmap* about = new GuiBitmap(1002);
    const PixelImage aboutImage = readBitmap(about->handle);
    about->release();
    host.clearRequests();

    clickAt({40, 14});
    const PixelImage withAbout = shown();
    // The image everywhere but where the version line is written.
    expectShows(withAbout, aboutImage, {0, 0, 282, 120});
    expectShows(withAbout, aboutImage, {105, 120, 282, 161});
    const RegionDifference text = compareRegion(withAbout, {15, 120}, aboutImage, {15, 120, 105, 161});
    EXPECT_GT(text.count, 50) << "no version line";

    clickAt({231, 130}); // on the panel, over where 24 sits: hides it only
    expectShows(shown(), panelWith(kDefaultLook));
    EXPECT_TRUE(editRequests().empty());
    EXPECT_FLOAT_EQ(TestHost::getParameter(record, ParamQuant), 1.0f / 3);
}

TEST_F(EditorWindow, AProgramChangeFromTheHostShowsAfterTheNextTick)
{
    dispatch(EffectOpcode::ProgramSelect, 0, 3); // "Low Auto": gate on, low level, 16 bits
    settle();
    expectShows(shown(), panelWith({false, true, true, false, true, false, false}));
}

TEST_F(EditorWindow, DetachDestroysTheWindow)
{
    dispatch(EffectOpcode::EditorDetach);
    EXPECT_FALSE(IsWindow(editorWindow));
    EXPECT_EQ(GetWindow(parent.window, GW_CHILD), nullptr);
}
