/*
 * Creates a probe and initialises it before returning it; the caller owns it.
 */
#include "EffectProbe.h"

EffectProbe* openProbe(HostCallback callback)
{
    auto* effect = new EffectProbe(callback);
    effect->initialize();
    return effect;
}
