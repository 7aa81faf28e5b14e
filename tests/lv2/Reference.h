// What the adapter must produce: the effect driven directly through the
// driver, with the same settings at the same frames, in calls no longer than
// the adapter's maximum block. And the plans that both follow.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "driver/PluginHost.h"
#include "Lv2Host.h"

struct Settings {
    int bits = 16;
    bool low = false;
    bool nullGuard = false;
};

struct Step {
    std::uint32_t frames;
    std::optional<Settings> settings; // none: the values stay as they are
    bool restart = false;             // deactivate and activate before the step
};

using Channels = std::vector<std::vector<float>>;

// Low noise with a long digital silence in the middle, so that the silence
// gate opens and closes again; channels differ.
void fillTestSignal(Channels& channels, std::size_t frames);

// prepare runs after the effect opened, before it is activated.
Channels referenceOutput(std::uint32_t channels, float rate, int maxBlock, const Channels& input,
                         const std::vector<Step>& plan, const std::function<void(PluginHost&)>& prepare = {});

// Runs the plan through an LV2 instance between activate and deactivate, in
// awkward pieces: 1, 0, 2, the maximum, one more, three times it and more.
void runPlan(Lv2Instance& lv2, const std::vector<Step>& plan, std::uint32_t maxBlock, bool inPlace = false);

std::size_t planFrames(const std::vector<Step>& plan);
