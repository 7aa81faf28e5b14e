// The panel bitmap against the editor's layout: the artwork shows every
// button in its off look exactly where the editor puts the button.
#include <gtest/gtest.h>

#include "editor/DitherEditorLayout.h"
#include "gui/GuiBitmap.h"
#include "support/StippleResources.h"
#include "support/WindowCapture.h"

TEST(PanelArtwork, ThePanelShowsEveryButtonInItsOffLookWhereTheButtonSits)
{
    ASSERT_TRUE(useStippleResources()) << "Stipple.dll did not load";
    GuiBitmap* panel = new GuiBitmap(1001);
    const PixelImage backdrop = readBitmap(panel->handle);
    for (const EditorButtonRow& button : editorButtons) {
        GuiBitmap* face = new GuiBitmap(button.bitmapId);
        const PixelImage looks = readBitmap(face->handle);
        const GuiPoint at{button.x, button.y};
        const RegionDifference off = compareRegion(backdrop, at, looks, {0, 0, face->width, 16});
        EXPECT_EQ(off.count, 0) << button.bitmapId << ": first at " << off.first.x << ", " << off.first.y;
        const RegionDifference on = compareRegion(backdrop, at, looks, {0, 16, face->width, 32});
        EXPECT_GT(on.count, face->width * 8) << button.bitmapId << ": the on look differs from the panel";
        face->release();
    }
    panel->release();
}
