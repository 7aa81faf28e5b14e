// A bitmap from the module's own resources, shared by reference count, that
// copies any part of itself into a paint context: unchanged (blit), or with
// the pixels of its key colour left out (blitKeyed). User-interface thread
// only: a keyed copy changes the bitmap's pixels for a moment.
#pragma once

#include <cstdint>

#include "gui/GuiColor.h"
#include "gui/GuiPoint.h"
#include "gui/GuiRect.h"
#include "gui/WindowsHandles.h"

class PaintContext;

class GuiBitmap {
  public:
    // Loads the bitmap resource with the low 16 bits of resourceId through
    // moduleHandle; a missing resource leaves a 0 x 0 bitmap that draws
    // nothing. The creator holds the first reference.
    explicit GuiBitmap(std::int32_t resourceId);
    GuiBitmap(const GuiBitmap&) = delete;
    GuiBitmap& operator=(const GuiBitmap&) = delete;

    void retain();
    // Deletes the bitmap when the last reference goes; a count already at 0
    // is left alone.
    void release();

    // Copies the area's width x height from the bitmap at source to the
    // area's top-left corner in the context.
    void blit(PaintContext& context, const GuiRect& area, const GuiPoint& source);
    // The same, leaving out the pixels of exactly the key colour. The key
    // mask is made at the first keyed copy and kept.
    void blitKeyed(PaintContext& context, const GuiRect& area, const GuiPoint& source);
    void setKeyColor(GuiColor color);

    std::int32_t resourceId;
    std::int32_t referenceCount = 1;
    std::int32_t width = 0;
    std::int32_t height = 0;
    GuiColor keyColor = colorDefaultKey;
    HBITMAP handle = nullptr;
    HBITMAP maskHandle = nullptr;

  private:
    ~GuiBitmap(); // only release() deletes
};
