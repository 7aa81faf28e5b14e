// Bitmap 1001 drawn in a real window, read back from the screen: the path
// every editor paint takes. The capture is written to screenshots/ in the
// working folder (the build tree's bin/) for people to look at.
#include <gtest/gtest.h>

#include "gui/GuiBitmap.h"
#include "gui/PaintContext.h"
#include "support/DesktopLock.h"
#include "support/StippleResources.h"
#include "support/WindowCapture.h"

namespace {

GuiBitmap* shownBitmap = nullptr;

LRESULT CALLBACK paintBitmapProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT || !shownBitmap)
        return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC deviceContext = BeginPaint(window, &paint);
    {
        PaintContext context(nullptr, deviceContext, window);
        shownBitmap->blit(context, {0, 0, shownBitmap->width, shownBitmap->height}, {0, 0});
    }
    EndPaint(window, &paint);
    return 0;
}

// A borderless window showing one bitmap at its own size.
class BitmapWindow {
  public:
    explicit BitmapWindow(GuiBitmap* bitmap)
    {
        shownBitmap = bitmap;
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = paintBitmapProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = className;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        RegisterClassA(&windowClass);
        window =
            CreateWindowExA(WS_EX_TOPMOST, className, "Panel", WS_POPUP | WS_VISIBLE, 0, 0, bitmap->width,
                            bitmap->height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        UpdateWindow(window);
        // Let the window reach the screen before it is read back.
        for (int round = 0; round < 20; ++round) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&message);
            Sleep(10);
        }
    }
    ~BitmapWindow()
    {
        DestroyWindow(window);
        UnregisterClassA(className, GetModuleHandleA(nullptr));
        shownBitmap = nullptr;
    }
    BitmapWindow(const BitmapWindow&) = delete;
    BitmapWindow& operator=(const BitmapWindow&) = delete;

    HWND window;

  private:
    static constexpr const char* className = "StippleBitmapWindow";
};

} // namespace

TEST(PanelWindow, TheBackdropReachesTheScreenPixelForPixel)
{
    ASSERT_TRUE(useStippleResources()) << "Stipple.dll did not load";
    GuiBitmap* panel = new GuiBitmap(1001);
    ASSERT_EQ(panel->width, 282);
    const PixelImage own = readBitmap(panel->handle);
    PixelImage shown;
    {
        DesktopLock desktop;
        BitmapWindow window(panel);
        shown = captureWindow(window.window);
    }
    CreateDirectoryA("screenshots", nullptr);
    EXPECT_TRUE(writeBmpFile(shown, "screenshots/panel-1001.bmp"));

    ASSERT_EQ(shown.width, 282);
    ASSERT_EQ(shown.height, 161);
    const RegionDifference difference = compareRegion(shown, {0, 0}, own, {0, 0, 282, 161});
    EXPECT_EQ(difference.count, 0) << "first at " << difference.first.x << ", " << difference.first.y;
    panel->release();
}
