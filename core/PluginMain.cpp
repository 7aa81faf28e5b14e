#include "core/PluginMain.h"

#include "core/DitherEffect.h"
#include "host/HostOpcode.h"

// UI thread, once per instance the host creates.
extern "C" EffectRecord* pluginMain(HostCallback hostCallback)
{
    if (hostCallback == nullptr) {
        return nullptr;
    }
    // A host that answers 0 to the version question gets no effect.
    if (hostCallback(nullptr, static_cast<std::int32_t>(HostOpcode::VersionQuery), 0, 0, nullptr, 0.0f) ==
        0) {
        return nullptr;
    }
    DitherEffect* effect = new DitherEffect(hostCallback);
    effect->initialize();
    return &effect->record;
}
