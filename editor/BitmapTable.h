// The editor's bitmaps, loaded once from the module's resources and shared
// by every opening of the editor: entry i is the bitmap of resource id
// firstId + i. The table holds the first reference of each bitmap and
// releases it when it is destroyed; frames and controls retain their own.
// User-interface thread.
#pragma once

#include <cstdint>
#include <memory>

class GuiBitmap;

class BitmapTable {
  public:
    BitmapTable(std::int32_t firstId, std::int32_t count);
    ~BitmapTable();
    BitmapTable(const BitmapTable&) = delete;
    BitmapTable& operator=(const BitmapTable&) = delete;

    // Null for an id outside the table.
    GuiBitmap* bitmapFor(std::int32_t id) const;
    // The size in pixels; 0 for an id outside the table.
    std::int32_t widthOf(std::int32_t id) const;
    std::int32_t heightOf(std::int32_t id) const;

    const std::int32_t firstId;
    const std::int32_t count;

  private:
    std::unique_ptr<GuiBitmap*[]> bitmaps;
};
