// The module's one export, lv2_descriptor, and the plain functions through
// which an LV2 host reaches an instance. Nothing here throws.
#include <cstring>
#include <iterator>

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include "lv2/StippleInstance.h"

namespace {

StippleInstance* instanceOf(LV2_Handle handle)
{
    return static_cast<StippleInstance*>(handle);
}

const Lv2Plugin* pluginNamed(const char* uri)
{
    for (const Lv2Plugin& plugin : lv2Plugins)
        if (uri && std::strcmp(plugin.uri, uri) == 0)
            return &plugin;
    return nullptr;
}

// Instantiation thread.
LV2_Handle instantiate(const LV2_Descriptor* descriptor, double sampleRate, const char*,
                       const LV2_Feature* const* features)
{
    const Lv2Plugin* plugin = descriptor ? pluginNamed(descriptor->URI) : nullptr;
    return plugin ? StippleInstance::create(*plugin, sampleRate, features).release() : nullptr;
}

// Audio thread.
void connectPort(LV2_Handle handle, uint32_t port, void* data)
{
    instanceOf(handle)->connect(port, data);
}

// Instantiation thread.
void activate(LV2_Handle handle)
{
    instanceOf(handle)->activate();
}

// Audio thread: must not allocate, lock or make a system call.
void run(LV2_Handle handle, uint32_t frames)
{
    instanceOf(handle)->run(frames);
}

// Instantiation thread.
void deactivate(LV2_Handle handle)
{
    instanceOf(handle)->deactivate();
}

// Instantiation thread: closes the effect.
void cleanup(LV2_Handle handle)
{
    delete instanceOf(handle);
}

// Any thread but another save or restore; may run during run().
LV2_State_Status save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t,
                      const LV2_Feature* const*)
{
    return instanceOf(handle)->save(store, state);
}

// Instantiation thread.
LV2_State_Status restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state,
                         uint32_t, const LV2_Feature* const*)
{
    return instanceOf(handle)->restore(retrieve, state);
}

const LV2_State_Interface stateInterface = {save, restore};

// Any thread.
const void* extensionData(const char* uri)
{
    return uri && std::strcmp(uri, LV2_STATE__interface) == 0 ? &stateInterface : nullptr;
}

constexpr LV2_Descriptor descriptorFor(const Lv2Plugin& plugin)
{
    return {plugin.uri, instantiate, connectPort, activate, run, deactivate, cleanup, extensionData};
}

const LV2_Descriptor descriptors[] = {descriptorFor(lv2Plugins[0]), descriptorFor(lv2Plugins[1])};
static_assert(std::size(descriptors) == std::size(lv2Plugins));

} // namespace

// Any thread: the plug-ins of the bundle, then null.
extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    return index < std::size(descriptors) ? &descriptors[index] : nullptr;
}
