/*
 * Creates the bitmaps in the constructor and drops the table's references in the destructor; size
 * queries go through bitmapFor, turning its null into 0.
 */
#include "editor/BitmapTable.h"

#include "gui/GuiBitmap.h"

// A negative count becomes 0. The member count is declared before bitmaps, so it is set before it
// sizes the array.
BitmapTable::BitmapTable(std::int32_t firstId, std::int32_t count)
    : firstId(firstId), count(count > 0 ? count : 0), bitmaps(new GuiBitmap*[this->count])
{
    for (std::int32_t i = 0; i < this->count; ++i)
        bitmaps[i] = new GuiBitmap(firstId + i);
}

BitmapTable::~BitmapTable()
{
    for (std::int32_t i = 0; i < count; ++i)
        bitmaps[i]->release();
}

GuiBitmap* BitmapTable::bitmapFor(std::int32_t id) const
{
    // In 64 bits, so that no id can overflow the difference.
    const std::int64_t entry = std::int64_t(id) - firstId;
    // With firstId 1001 and count 9, id 1009 gives entry 8, id 1010 null.
    return entry >= 0 && entry < count ? bitmaps[entry] : nullptr;
}

std::int32_t BitmapTable::widthOf(std::int32_t id) const
{
    const GuiBitmap* bitmap = bitmapFor(id);
    return bitmap ? bitmap->width : 0;
}

std::int32_t BitmapTable::heightOf(std::int32_t id) const
{
    const GuiBitmap* bitmap = bitmapFor(id);
    return bitmap ? bitmap->height : 0;
}
