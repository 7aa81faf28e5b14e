/*
 * Turns the host's plain function calls into method calls on the effect behind the record, and
 * ends the effect's life when the host closes it.
 */
#include "host/EffectEntries.h"

#include "host/EffectBase.h"
#include "host/EffectOpcode.h"

namespace {

// The object field is a void pointer, so it must have been stored as an EffectBase pointer; one to
// a derived class could hold a different address.
EffectBase* owner(EffectRecord* record)
{
    return static_cast<EffectBase*>(record->object);
}

} // namespace

std::intptr_t effectDispatchEntry(EffectRecord* record, std::int32_t opcode, std::int32_t index,
                                  std::intptr_t value, void* ptr, float opt)
{
    EffectBase* effect = owner(record);
    if (opcode != static_cast<std::int32_t>(EffectOpcode::CloseInstance))
        return effect->dispatch(opcode, index, value, ptr, opt);
    // The effect hears the close first; its answer does not matter, since
    // the host only learns that the effect is gone.
    effect->dispatch(opcode, index, value, ptr, opt);
    // The record is a member of the effect and goes with it, so neither pointer may be used past
    // this point.
    delete effect;
    return 1;
}

void effectProcessAccumulatingEntry(EffectRecord* record, float** inputs, float** outputs,
                                    std::int32_t frameCount)
{
    owner(record)->processAccumulating(inputs, outputs, frameCount);
}

void effectProcessOverwritingEntry(EffectRecord* record, float** inputs, float** outputs,
                                   std::int32_t frameCount)
{
    owner(record)->processOverwriting(inputs, outputs, frameCount);
}

void effectSetParameterEntry(EffectRecord* record, std::int32_t index, float value)
{
    owner(record)->setParameterValue(index, value);
}

float effectGetParameterEntry(EffectRecord* record, std::int32_t index)
{
    return owner(record)->getParameterValue(index);
}
