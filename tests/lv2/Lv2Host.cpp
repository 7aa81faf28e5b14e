/*
 * Plays the host's side of LV2 for one plug-in instance at a time. The constructor builds the
 * feature list, instantiates through lilv and connects the control ports; run then connects the
 * audio ports to the wanted stretch of the buffers and processes it. State passes through two
 * callbacks that treat a SavedState map as the store. Apart from valid and the destructor, the
 * calls that reach the plug-in need an instance that was created, so check valid first.
 */
#include "Lv2Host.h"

#include <cstring>
#include <stdexcept>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>

#include "lv2/ControlPorts.h"

LilvWorld* bundleWorld()
{
    // The initialiser runs on the first call only, and the world stays for the rest of the
    // program, so plug-in pointers taken from it remain usable.
    static LilvWorld* world = [] {
        LilvWorld* created = lilv_world_new();
        LilvNode* bundle = lilv_new_file_uri(created, nullptr, STIPPLE_LV2_BUNDLE);
        lilv_world_load_bundle(created, bundle);
        lilv_node_free(bundle);
        return created;
    }();
    return world;
}

const LilvPlugin* bundlePlugin(const Lv2Plugin& plugin)
{
    LilvWorld* world = bundleWorld();
    LilvNode* uri = lilv_new_uri(world, plugin.uri);
    // The result belongs to the world and must not be freed, unlike the URI node made for the
    // search. It is null when the bundle has no plug-in of that URI.
    const LilvPlugin* found = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
    lilv_node_free(uri);
    return found;
}

// The map feature carries this object's address, so a copied or moved UridMap would still send its
// lookups to the old one.
UridMap::UridMap() : lv2Map{this, &UridMap::mapUri} {}

LV2_URID UridMap::map(const char* uri)
{
    // A URI seen before gets its old number, a new one the next: the first is 1, the second 2.
    // Counting starts at 1 because LV2 reserves URID 0.
    for (std::size_t k = 0; k < uris.size(); ++k)
        if (uris[k] == uri)
            return static_cast<LV2_URID>(k + 1);
    uris.emplace_back(uri);
    return static_cast<LV2_URID>(uris.size());
}

LV2_URID UridMap::mapUri(LV2_URID_Map_Handle handle, const char* uri)
{
    return static_cast<UridMap*>(handle)->map(uri);
}

Lv2Instance::Lv2Instance(const Lv2Plugin& plugin, double rate, std::size_t frames, HostOptions host)
    : inputs(plugin.channels, std::vector<float>(frames)),
      outputs(plugin.channels, std::vector<float>(frames + guardFrames, guardValue)), plugin(plugin)
{
    // The feature list points at members of this object, not at locals, so the plug-in may keep
    // the pointers while the instance lives.
    if (host.urids) {
        mapFeature = {LV2_URID__map, uridMap.feature()};
        features.push_back(&mapFeature);
    }
    if (host.maxBlock) {
        // Copied into a member because the option below passes its address, and host is gone when
        // the constructor returns.
        maxBlock = *host.maxBlock;
        // Only the first entry is filled; the second stays zeroed and ends the option list. The
        // URIDs come from uridMap even when the map feature itself is withheld.
        options[0] = {
            LV2_OPTIONS_INSTANCE,       0,        uridMap.map(LV2_BUF_SIZE__maxBlockLength), sizeof maxBlock,
            uridMap.map(LV2_ATOM__Int), &maxBlock};
        optionsFeature = {LV2_OPTIONS__options, options};
        features.push_back(&optionsFeature);
    }
    // LV2 finds the end of the feature array by this null.
    features.push_back(nullptr);
    instance = lilv_plugin_instantiate(bundlePlugin(plugin), rate, features.data());
    // A refused instantiation leaves the ports unconnected and valid() false, which tests can
    // check for.
    if (!instance)
        return;
    // The ports start at the defaults the bundle's Turtle gives.
    std::vector<float> defaults(portCount(plugin));
    // lilv writes one float per port, audio ports included, so the vector must have room for
    // portCount values. The two nulls skip minimum and maximum.
    lilv_plugin_get_port_ranges_float(bundlePlugin(plugin), nullptr, nullptr, defaults.data());
    for (std::uint32_t p = 0; p < controlPortCount; ++p) {
        controls[p] = defaults[p];
        lilv_instance_connect_port(instance, p, &controls[p]);
    }
    // Null when the plug-in offers no state interface; save and restore need it to be set.
    stateInterface = static_cast<const LV2_State_Interface*>(
        lilv_instance_get_extension_data(instance, LV2_STATE__interface));
}

Lv2Instance::~Lv2Instance()
{
    if (instance)
        lilv_instance_free(instance);
}

void Lv2Instance::setControl(const char* symbol, float value)
{
    for (std::uint32_t p = 0; p < controlPortCount; ++p)
        if (std::strcmp(controlPorts[p].symbol, symbol) == 0) {
            // The port is already connected to this float, so the plug-in can read the new value
            // at its next run without a reconnection.
            controls[p] = value;
            return;
        }
    throw std::invalid_argument(symbol);
}

void Lv2Instance::activate()
{
    lilv_instance_activate(instance);
}

void Lv2Instance::deactivate()
{
    lilv_instance_deactivate(instance);
}

void Lv2Instance::run(std::size_t offset, std::uint32_t frames, bool inPlace)
{
    // Connected anew on each run because the offset moves: with offset 3000 the plug-in's sample 0
    // is buffer sample 3000. In place, input and output get the same address. offset + frames must
    // stay within the length given to the constructor, or the run reaches the guard.
    for (std::uint32_t c = 0; c < plugin.channels; ++c) {
        float* source = inPlace ? outputs[c].data() : inputs[c].data();
        lilv_instance_connect_port(instance, inputPort(c), source + offset);
        lilv_instance_connect_port(instance, outputPort(plugin, c), outputs[c].data() + offset);
    }
    lilv_instance_run(instance, frames);
}

bool Lv2Instance::guardIntact() const
{
    // Compares the last 64 samples of each output channel exactly, so even a tiny change or a NaN
    // counts as touched.
    for (const std::vector<float>& channel : outputs)
        for (std::size_t i = channel.size() - guardFrames; i < channel.size(); ++i)
            if (channel[i] != guardValue)
                return false;
    return true;
}

namespace {

LV2_State_Status storeInto(LV2_State_Handle handle, std::uint32_t key, const void* value, std::size_t size,
                           std::uint32_t type, std::uint32_t flags)
{
    // The bytes are copied because the plug-in's value need only last for this call. Storing a key
    // again replaces its earlier property.
    const auto* bytes = static_cast<const std::uint8_t*>(value);
    (*static_cast<SavedState*>(handle))[key] = {std::vector<std::uint8_t>(bytes, bytes + size), type, flags};
    return LV2_STATE_SUCCESS;
}

const void* retrieveFrom(LV2_State_Handle handle, std::uint32_t key, std::size_t* size, std::uint32_t* type,
                         std::uint32_t* flags)
{
    const auto& state = *static_cast<const SavedState*>(handle);
    auto found = state.find(key);
    // For an unknown key the out parameters stay unwritten and null tells the plug-in that the
    // property is absent.
    if (found == state.end())
        return nullptr;
    *size = found->second.bytes.size();
    *type = found->second.type;
    *flags = found->second.flags;
    // Points into the map itself, so the state must not change while the plug-in is reading it.
    return found->second.bytes.data();
}

} // namespace

LV2_State_Status Lv2Instance::save(SavedState& state)
{
    // Without this, keys from an earlier save would remain beside the new ones and spoil a
    // comparison of two states.
    state.clear();
    return stateInterface->save(lilv_instance_get_handle(instance), storeInto, &state, LV2_STATE_IS_POD,
                                nullptr);
}

LV2_State_Status Lv2Instance::restore(const SavedState& state)
{
    // The const is cast away only because the LV2 handle is a plain void pointer; retrieveFrom
    // makes it const again and just reads.
    return stateInterface->restore(lilv_instance_get_handle(instance), retrieveFrom,
                                   const_cast<SavedState*>(&state), LV2_STATE_IS_POD, nullptr);
}
