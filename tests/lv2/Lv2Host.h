// A small LV2 host on lilv for the adapter's tests: it loads the bundle from
// the build tree (never ~/.lv2), offers a URID map and, when asked, the
// options feature with a maximum block length, and drives one instance with
// buffers of its own.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <lilv/lilv.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include "lv2/Lv2Plugins.h"

// The bundle's world, loaded once per test program.
LilvWorld* bundleWorld();
const LilvPlugin* bundlePlugin(const Lv2Plugin& plugin);

class UridMap {
  public:
    UridMap();
    LV2_URID map(const char* uri);
    LV2_URID_Map* feature() { return &lv2Map; }

  private:
    static LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri);
    std::vector<std::string> uris; // URID k + 1 is uris[k]
    LV2_URID_Map lv2Map;
};

// The state as the plug-in saves it, property by property.
struct SavedProperty {
    std::vector<std::uint8_t> bytes;
    std::uint32_t type = 0;
    std::uint32_t flags = 0;
    bool operator==(const SavedProperty& other) const
    {
        return bytes == other.bytes && type == other.type && flags == other.flags;
    }
};
using SavedState = std::map<std::uint32_t, SavedProperty>;

struct HostOptions {
    std::optional<std::int32_t> maxBlock; // the options feature, when set
    bool urids = true;                    // the URID map feature
};

class Lv2Instance {
  public:
    // Audio buffers of frames frames per channel, plus a guard after them
    // that no run may touch.
    static constexpr std::size_t guardFrames = 64;
    static constexpr float guardValue = 12345.0f;

    Lv2Instance(const Lv2Plugin& plugin, double rate, std::size_t frames, HostOptions options = {});
    ~Lv2Instance();
    Lv2Instance(const Lv2Instance&) = delete;
    Lv2Instance& operator=(const Lv2Instance&) = delete;

    bool valid() const { return instance != nullptr; }
    void setControl(const char* symbol, float value);
    void activate();
    void deactivate();
    // Runs frames frames from offset on: the inputs' samples there into the
    // outputs' (or, inPlace, the outputs' own samples, rewritten).
    void run(std::size_t offset, std::uint32_t frames, bool inPlace = false);

    std::vector<std::vector<float>> inputs;  // per channel
    std::vector<std::vector<float>> outputs; // per channel, guard included
    bool guardIntact() const;

    LV2_State_Status save(SavedState& state);
    LV2_State_Status restore(const SavedState& state);
    UridMap& urids() { return uridMap; }

  private:
    const Lv2Plugin& plugin;
    UridMap uridMap;
    std::int32_t maxBlock = 0;
    LV2_Options_Option options[2] = {};
    LV2_Feature mapFeature{};
    LV2_Feature optionsFeature{};
    std::vector<const LV2_Feature*> features;
    float controls[controlPortCount] = {};
    LilvInstance* instance = nullptr;
    const LV2_State_Interface* stateInterface = nullptr;
};
