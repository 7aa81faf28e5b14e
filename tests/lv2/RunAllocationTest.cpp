// run() allocates nothing, whatever the block and however the ports change;
// the count reaches into the loaded module, as a restore shows.
#include <gtest/gtest.h>

#include "Lv2Host.h"
#include "support/AllocationCount.h"

namespace {

TEST(Lv2Run, AllocatesNothing)
{
    for (const Lv2Plugin& plugin : lv2Plugins) {
        Lv2Instance lv2(plugin, 44100.0, 1024, HostOptions{256});
        ASSERT_TRUE(lv2.valid());
        lv2.activate();
        lv2.run(0, 256); // the first run hands every port value over
        SavedState state;
        ASSERT_EQ(lv2.save(state), LV2_STATE_SUCCESS);

        const long before = allocationCount();
        const std::uint32_t sizes[] = {1, 0, 2, 256, 257, 775, 1024};
        for (int round = 0; round < 21; ++round) {
            lv2.setControl("bits", round % 2 ? 24.0f : 8.0f);
            lv2.setControl("nullguard", round % 3 == 0 ? 1.0f : 0.0f);
            lv2.run(0, sizes[round % 7]);
        }
        EXPECT_EQ(allocationCount() - before, 0) << plugin.uri;

        const long beforeRestore = allocationCount();
        EXPECT_EQ(lv2.restore(state), LV2_STATE_SUCCESS);
        EXPECT_GT(allocationCount() - beforeRestore, 0) << "the count does not see the module";
        lv2.deactivate();
    }
}

} // namespace
