// The bundle's presets are the effect's four programs: each carries its
// program's name, and loading it sounds as selecting that program does.
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/presets/presets.h>

#include "Reference.h"
#include "lv2/ControlPorts.h"
#include "lv2/HostFeatures.h"

namespace {

// Travels through lilv's untyped user data pointer to the callback below. The target is borrowed,
// so the instance must outlive the restore call.
struct PresetValues {
    std::string label;
    Lv2Instance* target;
};

// lilv calls this for each port value in the preset. The type is a URID, a number with meaning
// only in the map that issued it, so it is compared through the target's own map. An integer such
// as 24 becomes 24.0f because setControl takes a float. Any other type or size fails the test but
// lets the restore go on.
void setPortValue(const char* symbol, void* data, const void* value, std::uint32_t size, std::uint32_t type)
{
    auto* preset = static_cast<PresetValues*>(data);
    UridMap& urids = preset->target->urids();
    if (type == urids.map(LV2_ATOM__Float) && size == sizeof(float))
        preset->target->setControl(symbol, *static_cast<const float*>(value));
    else if (type == urids.map(LV2_ATOM__Int) && size == sizeof(std::int32_t))
        preset->target->setControl(symbol, static_cast<float>(*static_cast<const std::int32_t*>(value)));
    else
        ADD_FAILURE() << "preset value of " << symbol << " has an unexpected type";
}

// The program of the effect with this name, or -1.
int programNamed(const std::string& name)
{
    // The name is read from the selected program, so the search has to select each in turn; a host
    // of its own keeps that away from the instance under test.
    PluginHost host(2, 44100.0f, 64);
    for (int k = 0; k < host.programCount(); ++k) {
        host.selectProgram(k);
        if (host.programName() == name)
            return k;
    }
    return -1;
}

std::set<std::string> programNames()
{
    PluginHost host(2, 44100.0f, 64);
    std::set<std::string> names;
    for (int k = 0; k < host.programCount(); ++k) {
        host.selectProgram(k);
        names.insert(host.programName());
    }
    return names;
}

class Lv2Presets : public ::testing::TestWithParam<int> {};

TEST_P(Lv2Presets, EachPresetLoadsItsProgram)
{
    const Lv2Plugin& plugin = lv2Plugins[GetParam()];
    LilvWorld* world = bundleWorld();
    LilvNode* presetClass = lilv_new_uri(world, LV2_PRESETS__Preset);
    LilvNodes* presets = lilv_plugin_get_related(bundlePlugin(plugin), presetClass);
    std::set<std::string> labels;
    // One step without settings, so runPlan leaves the controls as the preset set them.
    const std::vector<Step> plan = {{20000, std::nullopt}};
    const std::size_t frames = planFrames(plan);
    LILV_FOREACH(nodes, it, presets)
    {
        const LilvNode* uri = lilv_nodes_get(presets, it);
        // The query above finds the preset's URI; its own data must be loaded before a state can
        // be built from it.
        lilv_world_load_resource(world, uri);
        Lv2Instance lv2(plugin, 44100.0, frames);
        PresetValues values{"", &lv2};
        LilvState* state = lilv_state_new_from_world(world, lv2.urids().feature(), uri);
        ASSERT_NE(state, nullptr) << lilv_node_as_uri(uri);
        values.label = lilv_state_get_label(state);
        labels.insert(values.label);
        // With a null instance lilv restores port values alone, through the callback.
        lilv_state_restore(state, nullptr, setPortValue, &values, 0, nullptr);
        lilv_state_free(state);

        int program = programNamed(values.label);
        ASSERT_GE(program, 0) << values.label;
        fillTestSignal(lv2.inputs, frames);
        runPlan(lv2, plan, HostFeatures::defaultMaxBlock);
        Channels expected =
            referenceOutput(plugin.channels, 44100.0f, HostFeatures::defaultMaxBlock, lv2.inputs, plan,
                            [&](PluginHost& host) { host.selectProgram(program); });
        for (std::uint32_t ch = 0; ch < plugin.channels; ++ch)
            EXPECT_TRUE(std::equal(expected[ch].begin(), expected[ch].end(), lv2.outputs[ch].begin()))
                << values.label << ", channel " << ch;
    }
    lilv_nodes_free(presets);
    lilv_node_free(presetClass);
    // Equal sets mean no program lacks a preset and no label is foreign. It also catches an empty
    // preset list, for which the loop checks nothing.
    EXPECT_EQ(labels, programNames());
}

INSTANTIATE_TEST_SUITE_P(Plugins, Lv2Presets, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("stereo") : std::string("mono");
                         });

} // namespace
