// The five plain functions whose addresses the record hands to the host.
// Each takes the record first and reaches the object through its object
// field.
#pragma once

#include <cstdint>

#include "host/EffectRecord.h"

// UI thread, never the audio thread. CloseInstance destroys the effect: the record is gone when it returns.
std::intptr_t effectDispatchEntry(EffectRecord* record, std::int32_t opcode, std::int32_t index,
                                  std::intptr_t value, void* ptr, float opt);
// Audio thread: must not allocate, lock or make system calls.
void effectProcessAccumulatingEntry(EffectRecord* record, float** inputs, float** outputs,
                                    std::int32_t frameCount);
// Audio thread: must not allocate, lock or make system calls.
void effectProcessOverwritingEntry(EffectRecord* record, float** inputs, float** outputs,
                                   std::int32_t frameCount);
// Any host thread, the audio thread included: must not allocate or lock.
void effectSetParameterEntry(EffectRecord* record, std::int32_t index, float value);
// Any host thread, the audio thread included: must not allocate or lock.
float effectGetParameterEntry(EffectRecord* record, std::int32_t index);
