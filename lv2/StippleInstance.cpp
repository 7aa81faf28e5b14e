#include "lv2/StippleInstance.h"

#include <algorithm>

#include <lv2/atom/atom.h>

#include "lv2/ControlPorts.h"

namespace {

// 0 without a map: the state then has no types to store.
LV2_URID mapped(LV2_URID_Map* map, const char* uri)
{
    return map ? map->map(map->handle, uri) : 0;
}

} // namespace

std::unique_ptr<StippleInstance> StippleInstance::create(const Lv2Plugin& plugin, double sampleRate,
                                                         const LV2_Feature* const* features) noexcept
{
    HostFeatures found = HostFeatures::read(features);
    if (!(sampleRate >= lowestRate && sampleRate <= highestRate))
        return nullptr;
    try {
        return std::make_unique<StippleInstance>(plugin, static_cast<float>(sampleRate), found);
    } catch (...) {
        // The effect did not open, or memory ran out: no instance.
        return nullptr;
    }
}

StippleInstance::StippleInstance(const Lv2Plugin& plugin, float sampleRate, const HostFeatures& features)
    : plugin(plugin), host(static_cast<int>(plugin.channels), sampleRate, features.maxBlockFrames),
      urids{mapped(features.map, LV2_ATOM__Chunk), mapped(features.map, LV2_ATOM__Int),
            mapped(features.map, bankKeyUri), mapped(features.map, programKeyUri)},
      maxBlockFrames(features.maxBlockFrames),
      spareOutput(plugin.channels < PluginHost::effectChannels ? maxBlockFrames : 0)
{
}

void StippleInstance::connect(std::uint32_t port, void* data) noexcept
{
    if (port < controlPortCount)
        controls[port] = static_cast<const float*>(data);
    else if (port < outputPort(plugin, 0))
        inputs[port - inputPort(0)] = static_cast<const float*>(data);
    else if (port < portCount(plugin))
        outputs[port - outputPort(plugin, 0)] = static_cast<float*>(data);
}

void StippleInstance::activate() noexcept
{
    try {
        host.activate();
    } catch (...) {
        // The effect answers its opcodes without throwing; nothing to undo.
    }
}

void StippleInstance::deactivate() noexcept
{
    try {
        host.deactivate();
    } catch (...) {
    }
}

void StippleInstance::applyControls() noexcept
{
    for (std::uint32_t p = 0; p < controlPortCount; ++p) {
        if (!controls[p])
            continue;
        float normalised = normalisedFor(controlPorts[p], *controls[p]);
        if (normalised != normalised)
            continue; // not a number: the effect keeps its value
        if (applyAll || normalised != applied[p]) {
            host.setParameter(controlPorts[p].parameter, normalised);
            applied[p] = normalised;
        }
    }
    applyAll = false;
}

bool StippleInstance::audioConnected() const noexcept
{
    for (std::uint32_t c = 0; c < plugin.channels; ++c)
        if (!inputs[c] || !outputs[c])
            return false;
    return true;
}

void StippleInstance::run(std::uint32_t frames) noexcept
{
    if (!audioConnected())
        return;
    applyControls();
    const bool mono = plugin.channels < PluginHost::effectChannels;
    for (std::uint32_t done = 0; done < frames;) {
        int piece = static_cast<int>(std::min<std::uint32_t>(frames - done, maxBlockFrames));
        // The effect reads its inputs only; the record's audio entry takes
        // them as plain pointers. A mono plug-in reports pin 1 unconnected,
        // so the effect reads input 0 alone and copies its output 0 to 1.
        float* in[PluginHost::effectChannels] = {const_cast<float*>(inputs[0]) + done,
                                                 const_cast<float*>(inputs[mono ? 0 : 1]) + done};
        float* out[PluginHost::effectChannels] = {outputs[0] + done,
                                                  mono ? spareOutput.data() : outputs[1] + done};
        host.process(in, out, piece, false);
        done += static_cast<std::uint32_t>(piece);
    }
}
