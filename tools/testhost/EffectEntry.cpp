/*
 * Picks the effect's entry point: by default the module on Windows, and elsewhere the linked
 * pluginMain, whichever source is asked for.
 */
#include "core/PluginMain.h"
#include "tools/testhost/TestHost.h"

#ifdef _WIN32
EffectEntry moduleEntry(); // EffectModule_win.cpp
#endif

EffectSource defaultEffectSource()
{
#ifdef _WIN32
    return EffectSource::Module;
#else
    return EffectSource::Linked;
#endif
}

EffectEntry effectEntry(EffectSource source)
{
#ifdef _WIN32
    if (source == EffectSource::Module)
        return moduleEntry();
#else
    (void)source;
#endif
    return &pluginMain;
}
