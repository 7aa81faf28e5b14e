#include "core/ParameterHandOver.h"

#include <climits>
#include <cmath>

#include "core/DitherParameterSet.h"
#include "dsp/BlockProcessor.h"
#include "dsp/WordLengths.h"

namespace {

// Integer part, truncated toward zero; a value outside the 32-bit range
// saturates and NaN gives 0, where a bare conversion would be undefined.
std::int32_t wholePart(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

} // namespace

void handOverChangedParameters(ParameterSet& parameters, BlockProcessor& processor)
{
    if (parameters.pendingChanges() <= 0)
        return;
    if (parameters.isChanged(ParamNullGuard))
        processor.setGate(wholePart(parameters.takePlain(ParamNullGuard)));
    if (parameters.isChanged(ParamMode))
        processor.setLevel(wholePart(parameters.takePlain(ParamMode)));
    if (parameters.isChanged(ParamQuant)) {
        const std::int32_t k = wholePart(parameters.takePlain(ParamQuant) + 0.5f);
        if (k >= 0 && k < kWordLengthCount)
            processor.setWordLength(kWordLengths[k].bits);
    }
}
