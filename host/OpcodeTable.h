// The machinery shared by both dispatch levels: the arguments of one
// opcode, one row of an opcode table, and the lookup that runs a row.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "host/EffectOpcode.h"

// The arguments of one opcode after the opcode itself.
struct OpcodeCall {
    std::int32_t index;
    std::intptr_t value;
    void* ptr;
    float opt;
};

// How one opcode is handled by an effect base of type Effect.
template <class Effect> struct OpcodeRow {
    EffectOpcode opcode;
    // The operation writes through ptr: a null ptr is answered 0 and
    // reaches nothing.
    bool needsPointer;
    std::intptr_t (*handle)(Effect& effect, const OpcodeCall& call);
};

// Runs the row of the opcode; an opcode without a row answers 0.
template <class Effect, std::size_t N>
std::intptr_t runOpcode(const OpcodeRow<Effect> (&rows)[N], Effect& effect, std::int32_t opcode,
                        const OpcodeCall& call)
{
    for (const OpcodeRow<Effect>& row : rows) {
        if (static_cast<std::int32_t>(row.opcode) != opcode)
            continue;
        if (row.needsPointer && call.ptr == nullptr)
            return 0;
        return row.handle(effect, call);
    }
    return 0;
}

// Truncates toward zero. A value without an int32 form (NaN, infinite or
// out of range) would make the conversion undefined; it gives 0.
inline std::int32_t truncateToInt32(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return 0;
    return static_cast<std::int32_t>(value);
}
