// The adapter's sound is the effect's: an LV2 instance run in awkward pieces,
// with port changes between them and a deactivate/activate cycle, gives bit
// for bit what the driver gives, and never writes past the host's buffers.
#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Reference.h"
#include "lv2/HostFeatures.h"

namespace {

const Lv2Plugin& stereo = lv2Plugins[0];
const Lv2Plugin& mono = lv2Plugins[1];

struct AudioCase {
    const char* name;
    const Lv2Plugin& plugin;
    double rate;
    std::optional<std::int32_t> maxBlock; // the host's options; none: no options feature
    bool inPlace;
};

void PrintTo(const AudioCase& c, std::ostream* out)
{
    *out << c.name;
}

// The block length the adapter works with for a host's announcement.
int effectiveMaxBlock(const std::optional<std::int32_t>& announced)
{
    return announced ? std::min(*announced, HostFeatures::largestMaxBlock) : HostFeatures::defaultMaxBlock;
}

const std::vector<Step> plan = {
    {3000, Settings{16, false, false}}, {6000, Settings{24, true, true}},
    {9000, Settings{8, false, true}},   {4000, Settings{20, true, false}, true},
    {12000, Settings{16, false, true}},
};

class Lv2Audio : public ::testing::TestWithParam<AudioCase> {};

TEST_P(Lv2Audio, EqualsTheDriverBitForBit)
{
    const AudioCase& c = GetParam();
    const std::size_t frames = planFrames(plan);
    Lv2Instance lv2(c.plugin, c.rate, frames, HostOptions{c.maxBlock});
    ASSERT_TRUE(lv2.valid());
    fillTestSignal(lv2.inputs, frames);
    if (c.inPlace)
        for (std::uint32_t ch = 0; ch < c.plugin.channels; ++ch)
            std::copy(lv2.inputs[ch].begin(), lv2.inputs[ch].end(), lv2.outputs[ch].begin());

    const int maxBlock = effectiveMaxBlock(c.maxBlock);
    runPlan(lv2, plan, static_cast<std::uint32_t>(maxBlock), c.inPlace);
    Channels expected =
        referenceOutput(c.plugin.channels, static_cast<float>(c.rate), maxBlock, lv2.inputs, plan);

    for (std::uint32_t ch = 0; ch < c.plugin.channels; ++ch) {
        std::vector<float> produced(lv2.outputs[ch].begin(), lv2.outputs[ch].begin() + frames);
        EXPECT_TRUE(produced == expected[ch]) << "channel " << ch;
        EXPECT_NE(produced, lv2.inputs[ch]) << "the effect did nothing on channel " << ch;
    }
    EXPECT_TRUE(lv2.guardIntact());
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, Lv2Audio,
    ::testing::Values(AudioCase{"stereo_44100_max256", stereo, 44100.0, 256, false},
                      AudioCase{"stereo_48000_no_options", stereo, 48000.0, std::nullopt, false},
                      AudioCase{"stereo_96000_huge_max", stereo, 96000.0, 1 << 20, false},
                      AudioCase{"stereo_44100_in_place", stereo, 44100.0, 256, true},
                      AudioCase{"mono_44100_max256", mono, 44100.0, 256, false},
                      AudioCase{"mono_22050_max1", mono, 22050.0, 1, false},
                      AudioCase{"mono_88200_in_place", mono, 88200.0, 512, true}),
    [](const ::testing::TestParamInfo<AudioCase>& info) { return std::string(info.param.name); });

TEST(Lv2Lifecycle, RefusesRatesTheEffectCannotCount)
{
    const double unusable[] = {0.0,
                               -44100.0,
                               0.5,
                               1e9,
                               std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()};
    for (double rate : unusable)
        EXPECT_FALSE(Lv2Instance(stereo, rate, 16).valid()) << rate;
    EXPECT_TRUE(Lv2Instance(stereo, 1.0, 16).valid());
    EXPECT_TRUE(Lv2Instance(mono, 384000.0, 16).valid());
}

TEST(Lv2Lifecycle, InstancesComeAndGoInAnyOrderOfTheirCalls)
{
    // Freed without activation, activated without a run, and a run after
    // deactivation, which LV2 forbids but a careless host may do.
    {
        Lv2Instance idle(stereo, 44100.0, 64);
    }
    {
        Lv2Instance lv2(mono, 48000.0, 64);
        lv2.activate();
        lv2.deactivate();
        lv2.activate();
    }
    Lv2Instance lv2(stereo, 44100.0, 64);
    lv2.activate();
    lv2.run(0, 64);
    lv2.deactivate();
    lv2.run(0, 64);
    EXPECT_TRUE(lv2.guardIntact());
}

} // namespace
