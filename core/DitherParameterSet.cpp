/*
 * Fills the base set from the descriptor table, one addParameter call per row, so a row's position
 * is its parameter index.
 */
#include "core/DitherParameterSet.h"

DitherParameterSet::DitherParameterSet() : ParameterSet(kDitherParameterCount)
{
    for (std::int32_t index = 0; index < kDitherParameterCount; ++index) {
        const DitherParameterDescriptor& d = kDitherParameters[index];
        addParameter(index, d.value, d.minimum, d.maximum, d.step, d.label, d.name, d.automatable, d.tracked,
                     d.dataSize);
    }
}

DitherParameterSet::~DitherParameterSet() = default;
