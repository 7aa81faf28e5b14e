/*
 * Loads bitmaps from the module's resources or builds them from pixel lists, then checks their
 * loading, reference count and copying. The drawing tests copy a bitmap through a PaintContext
 * onto a MemorySurface and read the pixels back. A new GuiBitmap starts with one reference, so the
 * test that made it ends with a release, which also deletes the Windows bitmap. The first keyed
 * copy makes a mask from the key colour of that moment, and the mask then stays until the bitmap
 * goes.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "gui/GuiBitmap.h"
#include "gui/PaintContext.h"
#include "support/BitmapSizes.h"
#include "support/MemorySurface.h"
#include "support/StippleResources.h"
#include "support/WindowCapture.h"

namespace {

// For tests that need the real resources. A failed assertion in SetUp keeps the test body from
// running. The KeyedBitmap tests do without it because they bring their own pixels.
class ResourceBitmap : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(useStippleResources()) << "Stipple.dll did not load"; }
};

// A bitmap of the given pixels (0x00RRGGBB, top row first) held by a
// GuiBitmap, which deletes it with itself.
GuiBitmap* bitmapOf(std::int32_t width, std::int32_t height, const std::vector<std::uint32_t>& pixels)
{
    // The screen's device context gives the bitmap the colour format of the display; a fresh
    // memory context would yield a monochrome one.
    HDC screen = GetDC(nullptr);
    HBITMAP handle = CreateCompatibleBitmap(screen, width, height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height declares the rows as running from top to bottom, as in the pixel list; a
    // positive one would turn the picture upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Rows of 32-bit pixels are aligned as they stand, so the list can be passed without padding.
    // The bitmap must not be selected into a device context during this call.
    SetDIBits(screen, handle, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    auto* bitmap = new GuiBitmap(0); // no such resource: an empty bitmap to fill
    // The handle now belongs to the GuiBitmap, and the caller owes one release. The sizes are set
    // by hand because the empty bitmap has 0 x 0.
    bitmap->handle = handle;
    bitmap->width = width;
    bitmap->height = height;
    return bitmap;
}

} // namespace

TEST_F(ResourceBitmap, EveryBitmapLoadsFromTheModuleWithItsSize)
{
    std::vector<BitmapSize> cases(std::begin(kBitmapSizes), std::end(kBitmapSizes));
    cases.push_back({1003 + 65536, bitmapSize(1003).width,
                     bitmapSize(1003).height}); // only the low 16 bits name the resource
    for (const BitmapSize& c : cases) {
        auto* bitmap = new GuiBitmap(c.id);
        EXPECT_NE(bitmap->handle, nullptr) << c.id;
        EXPECT_EQ(bitmap->width, c.width) << c.id;
        EXPECT_EQ(bitmap->height, c.height) << c.id;
        // The number is kept as given: 1003 + 65536 stays 66539 although resource 1003 was loaded.
        EXPECT_EQ(bitmap->resourceId, c.id);
        EXPECT_EQ(bitmap->referenceCount, 1);
        EXPECT_EQ(bitmap->maskHandle, nullptr);
        EXPECT_EQ(bitmap->keyColor.windowsValue(), colorDefaultKey.windowsValue());
        bitmap->release();
    }
}

TEST_F(ResourceBitmap, TheModulesBitmapsAreTheCommittedArtwork)
{
    for (std::int32_t id = 1001; id <= 1009; ++id) {
        const std::string path = STIPPLE_RESOURCE_DIR "/" + std::to_string(id) + ".bmp";
        // Loaded as a DIB section, the file's pixels are not converted to the display's format
        // first.
        HANDLE file =
            LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
        ASSERT_NE(file, nullptr) << path;
        auto* bitmap = new GuiBitmap(id);
        const PixelImage committed = readBitmap(static_cast<HBITMAP>(file));
        const PixelImage loaded = readBitmap(bitmap->handle);
        EXPECT_EQ(loaded.width, committed.width) << id;
        EXPECT_EQ(loaded.height, committed.height) << id;
        EXPECT_TRUE(loaded.pixels == committed.pixels) << id << " differs from " << path;
        bitmap->release();
        // A bitmap loaded from a file belongs to the caller, unlike the handle inside the
        // GuiBitmap, which its release deletes.
        DeleteObject(file);
    }
}

TEST_F(ResourceBitmap, AMissingResourceIsEmptyAndDrawsNothing)
{
    // 1000 and 1010 lie just outside the ids 1001 to 1009 that exist.
    for (std::int32_t id : {1000, 1010, 0, -1}) {
        auto* bitmap = new GuiBitmap(id);
        EXPECT_EQ(bitmap->handle, nullptr) << id;
        EXPECT_EQ(bitmap->width, 0) << id;
        EXPECT_EQ(bitmap->height, 0) << id;
        MemorySurface surface(40, 20, 0x123456);
        PaintContext context(nullptr, surface.deviceContext(), nullptr);
        bitmap->blit(context, {0, 0, 40, 20}, {0, 0});
        bitmap->blitKeyed(context, {0, 0, 40, 20}, {0, 0});
        // A keyed copy of an empty bitmap returns without making a mask.
        EXPECT_EQ(bitmap->maskHandle, nullptr);
        for (std::uint32_t pixel : surface.image().pixels)
            ASSERT_EQ(pixel, 0x123456u) << id;
        bitmap->release();
    }
}

TEST_F(ResourceBitmap, ReleaseDeletesAtZeroAndIgnoresACountAlreadyAtZero)
{
    auto* bitmap = new GuiBitmap(1007);
    // Kept separately because the GuiBitmap is gone after its last release. GetObjectType answers
    // 0 for a handle that no longer names an object.
    HBITMAP handle = bitmap->handle;
    bitmap->retain();
    EXPECT_EQ(bitmap->referenceCount, 2);
    bitmap->release();
    EXPECT_EQ(bitmap->referenceCount, 1);
    EXPECT_EQ(GetObjectType(handle), DWORD(OBJ_BITMAP));

    bitmap->referenceCount = 0; // as if every holder had gone without deleting
    bitmap->release();
    EXPECT_EQ(bitmap->referenceCount, 0);
    EXPECT_EQ(GetObjectType(handle), DWORD(OBJ_BITMAP)) << "a release at zero deletes nothing";

    // Puts the reference back, so that the next release takes the count from 1 to 0 and deletes.
    bitmap->referenceCount = 1;
    bitmap->release();
    EXPECT_EQ(GetObjectType(handle), 0u) << "the Windows bitmap goes with the last reference";
}

TEST_F(ResourceBitmap, BlitFromTheLowerHalfCopiesTheOnLookPixelForPixel)
{
    for (std::int32_t id = 1003; id <= 1009; ++id) {
        auto* bitmap = new GuiBitmap(id);
        const PixelImage own = readBitmap(bitmap->handle);
        const std::int32_t w = bitmap->width;
        // Leaves a margin around the copy, 5 pixels at each side and 7 above and below, where
        // stray pixels would show.
        MemorySurface surface(w + 10, 30, 0x000000);
        PaintContext context(nullptr, surface.deviceContext(), nullptr);
        // Right and bottom are exclusive: the copy fills rows 7 to 22, and its top left pixel (5,
        // 7) comes from (0, 16) in the bitmap.
        bitmap->blit(context, {5, 7, 5 + w, 7 + 16}, {0, 16});
        const RegionDifference lower = compareRegion(surface.image(), {5, 7}, own, {0, 16, w, 32});
        EXPECT_EQ(lower.count, 0) << id << " first difference at " << lower.first.x << ", " << lower.first.y;
        EXPECT_EQ(surface.at(4, 7), 0u) << "nothing left of the area";
        EXPECT_EQ(surface.at(5, 6), 0u) << "nothing above the area";
        EXPECT_EQ(surface.at(5, 23), 0u) << "nothing below the area";
        bitmap->release();
    }
}

TEST(KeyedBitmap, LeavesOutExactlyTheKeyColourAndKeepsTheBitmapsPixels)
{
    // nearKey differs from the key by one step of red, so a comparison with any tolerance would
    // wrongly leave it out.
    const std::uint32_t key = 0xFFFFFF, nearKey = 0xFEFFFF, red = 0xFF0000, dark = 0x010203;
    // 6 x 3, with key-coloured pixels scattered through it.
    // clang-format off
    const std::vector<std::uint32_t> pixels = {
        key, red,  nearKey, key,   dark, key,
        red, key,  key,     dark,  key,  nearKey,
        dark, nearKey, red, key,   red,  key,
    };
    // clang-format on
    GuiBitmap* bitmap = bitmapOf(6, 3, pixels);
    // Equal to none of the bitmap's colours, so a left-out pixel cannot be mistaken for a drawn
    // one.
    const std::uint32_t background = 0x3366CC;
    MemorySurface surface(10, 8, background);
    PaintContext context(nullptr, surface.deviceContext(), nullptr);

    // The whole bitmap at (2, 3), then again from (1, 1) on to check a source offset.
    bitmap->blitKeyed(context, {2, 3, 8, 6}, {0, 0});
    // Remembered to show later that the second copy uses the same mask and that the mask is
    // deleted in the end.
    HBITMAP mask = bitmap->maskHandle;
    EXPECT_NE(mask, nullptr);
    for (std::int32_t y = 0; y < 3; ++y) {
        for (std::int32_t x = 0; x < 6; ++x) {
            const std::uint32_t source = pixels[y * 6 + x];
            EXPECT_EQ(surface.at(2 + x, 3 + y), source == key ? background : source) << x << ", " << y;
        }
    }
    // The area covers columns 2 to 7, so columns 1 and 8 are its direct neighbours.
    EXPECT_EQ(surface.at(1, 3), background);
    EXPECT_EQ(surface.at(8, 3), background);
    EXPECT_EQ(readBitmap(bitmap->handle).pixels, pixels) << "the bitmap's own pixels are unchanged";

    surface.fill(background);
    bitmap->blitKeyed(context, {0, 0, 5, 2}, {1, 1});
    EXPECT_EQ(bitmap->maskHandle, mask) << "the mask is made once";
    for (std::int32_t y = 0; y < 2; ++y) {
        for (std::int32_t x = 0; x < 5; ++x) {
            // The source offset (1, 1) shifts the index: the surface's (0, 0) shows pixels[7],
            // which has the key colour, so the background must remain there.
            const std::uint32_t source = pixels[(y + 1) * 6 + x + 1];
            EXPECT_EQ(surface.at(x, y), source == key ? background : source) << x << ", " << y;
        }
    }
    // Checked again because this copy ran with a mask that already existed.
    EXPECT_EQ(readBitmap(bitmap->handle).pixels, pixels);
    bitmap->release();
    EXPECT_EQ(GetObjectType(mask), 0u) << "the mask goes with the bitmap";
}

TEST(KeyedBitmap, PlainBlitDrawsTheKeyColourToo)
{
    // White is the key colour unless another is set, so a plain copy that heeded it would leave
    // the background at (0, 0).
    GuiBitmap* bitmap = bitmapOf(2, 1, {0xFFFFFF, 0x00FF00});
    MemorySurface surface(2, 1, 0x000080);
    PaintContext context(nullptr, surface.deviceContext(), nullptr);
    bitmap->blit(context, {0, 0, 2, 1}, {0, 0});
    EXPECT_EQ(surface.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(surface.at(1, 0), 0x00FF00u);
    EXPECT_EQ(bitmap->maskHandle, nullptr);
    bitmap->release();
}

TEST(KeyedBitmap, TheKeyColourInForceAtTheFirstKeyedCopyMakesTheMask)
{
    GuiBitmap* bitmap = bitmapOf(3, 1, {0xFFFFFF, 0xFF0000, 0x00FF00});
    // Set before the first keyed copy, in time to shape the mask: white is now drawn and red left
    // out.
    bitmap->setKeyColor(colorRed);
    MemorySurface surface(3, 1, 0x000080);
    PaintContext context(nullptr, surface.deviceContext(), nullptr);
    bitmap->blitKeyed(context, {0, 0, 3, 1}, {0, 0});
    EXPECT_EQ(surface.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(surface.at(1, 0), 0x000080u) << "red is the key now";
    EXPECT_EQ(surface.at(2, 0), 0x00FF00u);

    bitmap->setKeyColor(colorGreen); // the mask is kept: red stays the key
    surface.fill(0x000080);
    bitmap->blitKeyed(context, {0, 0, 3, 1}, {0, 0});
    EXPECT_EQ(surface.at(1, 0), 0x000080u);
    // Green is drawn although it is the key colour by now; a change after the first keyed copy has
    // no effect on the drawing.
    EXPECT_EQ(surface.at(2, 0), 0x00FF00u);
    bitmap->release();
}
