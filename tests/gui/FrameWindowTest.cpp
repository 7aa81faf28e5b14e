// The frame's native window and its class: the name, the registration
// shared by every frame of the module, the window's class, title, style,
// size and parent, its drop target, the window procedure's clicks, the
// thread's OLE initialisation and the cursor shapes. The host window stays
// hidden here.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "gui/FrameDropTarget.h"
#include "gui/FrameWindowProc.h"
#include "gui/GuiFrame.h"
#include "gui/PaintContext.h"
#include "module/ModuleHandle.h"
#include "support/HostWindow.h"
#include "support/RecordingView.h"
#include "support/StippleResources.h"

namespace {

// The tests create real frames and ask Windows what came of them, through class lookups, window
// attributes, sent messages, COM results and the current cursor. The window class is state shared
// by the whole process, so several tests depend on earlier frames having been destroyed. The
// fixture's host outlives frames local to a test body, and tests that need another order of
// destruction keep the frame on the heap. The OLE and cursor tests pass no parent, since a frame
// does that work without a window too.
const GuiRect editorRect{5, 7, 287, 168}; // 282 x 161, not at the origin

// Whether the frame class of this module's handle is registered now.
bool classRegistered()
{
    // The name is built from the module handle rather than taken from a frame, so the check works
    // when no frame exists.
    char name[GuiFrame::classNameCapacity];
    GuiFrame::formatClassName(name, moduleHandle);
    WNDCLASSA found{};
    return GetClassInfoA(static_cast<HINSTANCE>(moduleHandle), name, &found) != 0;
}

class FrameWindow : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(useStippleResources()) << "Stipple.dll did not load"; }

    // Larger than the 282 x 161 frame, so a frame window that took its size from the host would be
    // noticed.
    HostWindow host{400, 300, false};
};

} // namespace

TEST(FrameClassName, IsPluginAndTheHandleInEightLowercaseDigits)
{
    struct Case {
        std::uintptr_t handle;
        const char* expected;
    };
    const Case cases[] = {
        {0x1234, "Plugin00001234"},
        {0xABCDEF12, "Pluginabcdef12"},
        {0, "Plugin00000000"},
    };
    for (const Case& test : cases) {
        char name[GuiFrame::classNameCapacity];
        // No module stands behind these numbers, so the name has to come from the pointer's value
        // alone. Short values are padded: 0x1234 gives 00001234.
        GuiFrame::formatClassName(name, reinterpret_cast<const void*>(test.handle));
        EXPECT_STREQ(name, test.expected);
    }
}

TEST_F(FrameWindow, IsAVisibleChildOfTheFrameClassInTheHostsWindow)
{
    // Starting from true makes the comparison near the end of this test meaningful on a machine
    // whose buttons are not swapped: it fails there if registration does not write the variable.
    swapMouseButtons = true; // the registration reads the system's setting
    GuiFrame frame(editorRect, host.window, nullptr);
    HWND window = frame.nativeWindow();
    ASSERT_NE(window, nullptr);

    char expectedName[GuiFrame::classNameCapacity];
    GuiFrame::formatClassName(expectedName, moduleHandle);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    EXPECT_STREQ(name, expectedName);
    EXPECT_STREQ(GuiFrame::frameClassName(), expectedName);
    char title[64] = "";
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "Window");
    EXPECT_EQ(GetParent(window), host.window);
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    // The mask demands that the child and visible bits are set and the border and caption bits
    // clear. WS_VISIBLE is the window's own bit and is set even though the hidden host keeps the
    // window off the screen.
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CAPTION), WS_CHILD | WS_VISIBLE);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&frame));

    // The editor's size, at the parent's origin whatever the bounds' corner.
    RECT client{};
    GetClientRect(window, &client);
    // 287 - 5 = 282 and 168 - 7 = 161. With no border, the client area is the whole window.
    EXPECT_EQ(client.right, 282);
    EXPECT_EQ(client.bottom, 161);
    RECT placed{};
    GetWindowRect(window, &placed);
    POINT origin{0, 0};
    // GetWindowRect answers in screen coordinates, so the host's client origin has to be converted
    // before the two can be compared.
    ClientToScreen(host.window, &origin);
    EXPECT_EQ(placed.left, origin.x);
    EXPECT_EQ(placed.top, origin.y);

    WNDCLASSA windowClass{};
    ASSERT_TRUE(GetClassInfoA(static_cast<HINSTANCE>(moduleHandle), expectedName, &windowClass));
    // The exact comparison also rules out CS_DBLCLKS. Without that style Windows sends the second
    // press of a double click as an ordinary button-down message, so it counts as a click.
    EXPECT_EQ(windowClass.style, UINT(CS_GLOBALCLASS));
    EXPECT_EQ(windowClass.lpfnWndProc, &frameWindowProc);
    EXPECT_EQ(windowClass.cbClsExtra, 0);
    EXPECT_EQ(windowClass.cbWndExtra, 0);
    // System cursors and system colour brushes are shared objects, so loading one again gives the
    // same handle and comparing handles is enough.
    EXPECT_EQ(windowClass.hCursor, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(windowClass.hbrBackground, GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(swapMouseButtons, GetSystemMetrics(SM_SWAPBUTTON) > 0);

    // The window is a drop target already: a second registration is refused.
    EXPECT_TRUE(frame.dropTargetRegistered());
    auto* second = new FrameDropTarget(&frame);
    // The test holds its own reference across the call, so the object stays alive whatever OLE
    // adds and releases while refusing it.
    second->AddRef();
    EXPECT_EQ(RegisterDragDrop(window, second), DRAGDROP_E_ALREADYREGISTERED);
    second->Release();
}

TEST_F(FrameWindow, FramesOfOneModuleShareOneRegistration)
{
    // The class belongs to the process, so a frame left over from elsewhere would make the later
    // checks on registration meaningless.
    ASSERT_FALSE(classRegistered()) << "a frame of an earlier test is still alive";
    auto* first = new GuiFrame(editorRect, host.window, nullptr);
    EXPECT_TRUE(classRegistered());
    auto* second = new GuiFrame(editorRect, host.window, nullptr);
    HWND firstWindow = first->nativeWindow();
    delete first;
    EXPECT_FALSE(IsWindow(firstWindow));
    EXPECT_TRUE(classRegistered()) << "the second frame still uses the class";
    delete second;
    // The class goes with the last frame. Its window has to be destroyed first, because Windows
    // refuses to unregister a class that still has windows.
    EXPECT_FALSE(classRegistered());

    // And the next frame registers it again.
    GuiFrame again(editorRect, host.window, nullptr);
    EXPECT_NE(again.nativeWindow(), nullptr);
    EXPECT_TRUE(classRegistered());
}

TEST_F(FrameWindow, WithoutAParentThereIsNoWindowNoTargetAndNoClass)
{
    GuiFrame frame(editorRect, nullptr, nullptr);
    EXPECT_EQ(frame.nativeWindow(), nullptr);
    EXPECT_FALSE(frame.dropTargetRegistered());
    EXPECT_FALSE(classRegistered());
    EXPECT_FALSE(frame.openNativeWindow(nullptr));
    EXPECT_FALSE(frame.enableDropTarget(true));
    EXPECT_TRUE(frame.enableDropTarget(false)); // nothing registered, nothing to do
    // Being open does not mean having a window: a frame counts as open until its window is
    // destroyed, and this one has none to lose.
    EXPECT_TRUE(frame.isOpen());
    EXPECT_TRUE(frame.notYetPainted());
}

TEST_F(FrameWindow, ButtonDownMessagesReachTheChildAtThePoint)
{
    GuiFrame frame(editorRect, host.window, nullptr);
    auto* child = new RecordingView({0, 0, 70000, 70000}); // reaches past 16-bit coordinates
    frame.addChild(child);
    for (UINT message : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN})
        EXPECT_EQ(SendMessageA(frame.nativeWindow(), message, MK_LBUTTON, MAKELPARAM(30, 40)), 0);
    // All three messages carry MK_LBUTTON, so it is the message and not the button flags that
    // makes a click.
    EXPECT_EQ(child->clicks, 3);
    EXPECT_EQ(child->lastPoint.x, 30);
    EXPECT_EQ(child->lastPoint.y, 40);
    EXPECT_EQ(child->lastWindow, frame.nativeWindow());
    EXPECT_NE(child->lastDeviceContext, nullptr);

    // Both halves of lParam are unsigned: no negative coordinates.
    SendMessageA(frame.nativeWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(0xFFFF, 0xFFFE));
    // Read as signed 16-bit values these would be -1 and -2, outside the child, and no click would
    // arrive. The two halves differ so that swapped coordinates would show.
    EXPECT_EQ(child->lastPoint.x, 65535);
    EXPECT_EQ(child->lastPoint.y, 65534);

    // Other mouse messages are not the frame's.
    SendMessageA(frame.nativeWindow(), WM_LBUTTONUP, 0, MAKELPARAM(30, 40));
    SendMessageA(frame.nativeWindow(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(30, 40));
    SendMessageA(frame.nativeWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(30, 40));
    // Three clicks from the loop and one from the large coordinates; the release, double click and
    // move added none.
    EXPECT_EQ(child->clicks, 4);
}

TEST_F(FrameWindow, AWindowDestroyedWithTheHostsClosesTheFrame)
{
    auto* frame = new GuiFrame(editorRect, host.window, nullptr);
    HWND window = frame->nativeWindow();
    ASSERT_TRUE(frame->dropTargetRegistered());
    // Windows destroys child windows along with their parent, so the frame loses its window
    // without having asked for it.
    DestroyWindow(host.window);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(frame->isOpen());
    EXPECT_FALSE(frame->dropTargetRegistered()); // revoked while the window still existed
    // Deleting a closed frame still has to give up its share of the class registration, although
    // there is no window left to destroy.
    delete frame;
    EXPECT_FALSE(classRegistered());
}

TEST(FrameOle, EachFrameInitialisesOleOnceAndUndoesOnlyItsOwn)
{
    // Run on fresh threads, so the test program's own apartment plays no part.
    HRESULT whileFrameLives = E_FAIL;
    // Both results start as a failure code, so a thread that did not get as far as setting them
    // cannot pass the checks.
    HRESULT afterFrame = E_FAIL;
    std::thread singleThreaded([&] {
        auto* frame = new GuiFrame(editorRect, nullptr, nullptr);
        whileFrameLives = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // CoInitializeEx counts per thread, and S_FALSE counts as a success that must be balanced.
        // Without this call the thread would still be initialised after the delete and afterFrame
        // would be S_FALSE.
        CoUninitialize();
        delete frame;
        afterFrame = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        CoUninitialize();
    });
    singleThreaded.join();
    EXPECT_EQ(whileFrameLives, S_FALSE) << "the frame initialised OLE";
    EXPECT_EQ(afterFrame, S_OK) << "the frame uninitialised it again";

    // A thread of the multithreaded apartment refuses OLE; the frame owes
    // it no OleUninitialize then, and the thread's own initialisation stays.
    bool frameInitialised = true;
    HRESULT stillInitialised = E_FAIL;
    std::thread multiThreaded([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        auto* frame = new GuiFrame(editorRect, nullptr, nullptr);
        frameInitialised = frame->oleInitialized();
        delete frame;
        // S_FALSE means the thread's first initialisation still holds. An uninitialise too many by
        // the frame would have brought the count to zero, and this call would return S_OK.
        stillInitialised = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        // Two calls for the two successful CoInitializeEx calls on this thread.
        CoUninitialize();
        CoUninitialize();
    });
    multiThreaded.join();
    EXPECT_FALSE(frameInitialised);
    EXPECT_EQ(stillInitialised, S_FALSE);
}

TEST(FrameCursor, ShapesSetSystemCursorsAndTheSavedOneComesBack)
{
    HCURSOR before = SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    HCURSOR arrow = GetCursor();
    {
        // The inner scope ends the frame's life before the cursor is checked again.
        GuiFrame frame(editorRect, nullptr, nullptr);
        struct Case {
            std::int32_t shape;
            LPCSTR cursor;
        };
        const Case cases[] = {
            {shapeBusy, IDC_WAIT},       {shapeSizeWidth, IDC_SIZEWE},    {shapeSizeHeight, IDC_SIZENS},
            {shapeSizeAll, IDC_SIZEALL}, {shapeSizeRising, IDC_SIZENESW}, {shapeSizeFalling, IDC_SIZENWSE},
        };
        for (const Case& test : cases) {
            frame.setCursorShape(test.shape);
            EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, test.cursor)) << test.shape;
        }
        // Neither value is among the six shapes, so the cursor from the loop's last case,
        // IDC_SIZENWSE, has to stay.
        frame.setCursorShape(7);
        frame.setCursorShape(-1);
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_SIZENWSE)) << "other shapes change nothing";
        // After six changes the saved cursor is still the one shown before the first, not the
        // shape that was replaced last.
        EXPECT_EQ(frame.savedCursor(), arrow);
        frame.setCursorShape(shapeBusy);
    }
    EXPECT_EQ(GetCursor(), arrow) << "destruction brings the first cursor back";
    SetCursor(before);
}
