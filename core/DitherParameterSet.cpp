#include "core/DitherParameterSet.h"

namespace {

struct ParameterDescriptor {
    const char* name;
    const char* label;
    float value;
    float minimum;
    float maximum;
    float step;
    std::int32_t automatable;
    std::int32_t tracked;
    std::int32_t dataSize;
};

// Every parameter is tracked, so each starts out flagged as changed and its
// first value reaches the engine at the first audio call.
constexpr ParameterDescriptor kDescriptors[kDitherParameterCount] = {
    {"NullGuard", "", 0.0f, 0.0f, 1.0f, 1.0f, 1, 1, 4},
    {"Mode", "", 0.0f, 0.0f, 1.0f, 1.0f, 1, 1, 4},
    {"Quant", "", 1.0f, 0.0f, 3.0f, 1.0f, 1, 1, 4},
};

} // namespace

DitherParameterSet::DitherParameterSet() : ParameterSet(kDitherParameterCount)
{
    for (std::int32_t index = 0; index < kDitherParameterCount; ++index) {
        const ParameterDescriptor& d = kDescriptors[index];
        addParameter(index, d.value, d.minimum, d.maximum, d.step, d.label, d.name, d.automatable, d.tracked,
                     d.dataSize);
    }
}

DitherParameterSet::~DitherParameterSet() = default;
