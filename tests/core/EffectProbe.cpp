#include "EffectProbe.h"

#include "host/HostOpcode.h"
#include "host/HostVersion.h"

std::intptr_t quietHost(EffectRecord*, std::int32_t opcode, std::int32_t, std::intptr_t, void*, float)
{
    return opcode == static_cast<std::int32_t>(HostOpcode::VersionQuery) ? kHostVersion : 0;
}

EffectProbe* openProbe(HostCallback callback)
{
    auto* effect = new EffectProbe(callback);
    effect->initialize();
    return effect;
}
