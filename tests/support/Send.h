// Sends one opcode through the record's dispatch entry, as a host does.
#pragma once

#include "host/EffectBase.h"
#include "host/EffectOpcode.h"

// The record's own address goes along as the first argument, since the entry gets no other link to
// the effect.
inline std::intptr_t send(EffectBase& effect, std::int32_t opcode, std::int32_t index = 0,
                          std::intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f)
{
    return effect.record.dispatchEntry(&effect.record, opcode, index, value, ptr, opt);
}

// The cast selects the overload above; without it this function would call itself endlessly.
inline std::intptr_t send(EffectBase& effect, EffectOpcode opcode, std::int32_t index = 0,
                          std::intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f)
{
    return send(effect, static_cast<std::int32_t>(opcode), index, value, ptr, opt);
}
