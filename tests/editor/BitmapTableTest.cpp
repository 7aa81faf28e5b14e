// The editor's bitmap table over the module's resources.
#include <gtest/gtest.h>

#include <limits>

#include "editor/BitmapTable.h"
#include "gui/GuiBitmap.h"
#include "support/BitmapSizes.h"
#include "support/StippleResources.h"

namespace {

// Checks a table that loads a run of consecutive bitmap resources and answers lookups by resource
// id with the bitmap, its width or its height. The fixture first makes the module's resources
// available; if that fails, the test body does not run. The table holds one reference to each
// bitmap and drops it when destroyed, so a test that uses a bitmap after its table is gone has to
// retain it first.
class BitmapTableTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(useStippleResources()) << "Stipple.dll did not load"; }
};

} // namespace

TEST_F(BitmapTableTest, HoldsTheNineBitmapsAtTheirSizes)
{
    BitmapTable table(1001, 9);
    EXPECT_EQ(table.firstId, 1001);
    EXPECT_EQ(table.count, 9);
    for (const BitmapSize& size : kBitmapSizes) {
        GuiBitmap* bitmap = table.bitmapFor(size.id);
        ASSERT_NE(bitmap, nullptr) << size.id;
        EXPECT_EQ(bitmap->resourceId, size.id);
        EXPECT_EQ(bitmap->referenceCount, 1) << size.id; // the table's own
        EXPECT_EQ(table.widthOf(size.id), size.width) << size.id;
        EXPECT_EQ(table.heightOf(size.id), size.height) << size.id;
    }
}

TEST_F(BitmapTableTest, IdsOutsideTheTableGiveNoBitmapAndNoSize)
{
    BitmapTable table(1001, 9);
    // The table covers 1001 to 1009, so 1000 and 1010 are its nearest misses. For the smallest
    // 32-bit id, a plain subtraction of the first id would overflow.
    for (std::int32_t id : {1000, 1010, 0, -1, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max()}) {
        EXPECT_EQ(table.bitmapFor(id), nullptr) << id;
        EXPECT_EQ(table.widthOf(id), 0) << id;
        EXPECT_EQ(table.heightOf(id), 0) << id;
    }
    // A negative count is taken as zero.
    BitmapTable empty(1001, -3);
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(empty.bitmapFor(1001), nullptr);
}

TEST_F(BitmapTableTest, ADestroyedTableReleasesEachBitmapOnce)
{
    GuiBitmap* kept = nullptr;
    {
        BitmapTable table(1001, 9);
        kept = table.bitmapFor(1005);
        // Without this second reference nothing would keep the bitmap alive past the table, and
        // the count could not be read below.
        kept->retain();
        EXPECT_EQ(kept->referenceCount, 2);
    }
    // A single release takes 2 to 1; a second one would have left 0.
    EXPECT_EQ(kept->referenceCount, 1);
    kept->release();
}

TEST_F(BitmapTableTest, AMissingResourceGivesAnEmptyBitmap)
{
    BitmapTable table(2001, 2); // no such resources in the module
    // The entry exists even though its resource does not, so callers get a bitmap of size 0 by 0,
    // not null.
    ASSERT_NE(table.bitmapFor(2001), nullptr);
    EXPECT_EQ(table.widthOf(2001), 0);
    EXPECT_EQ(table.heightOf(2002), 0);
}
