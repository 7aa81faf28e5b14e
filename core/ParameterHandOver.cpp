/*
 * Turns changed parameter values into processor settings: a raised flag leads to a take, a
 * translation and a setter call.
 */
#include "core/ParameterHandOver.h"

#include "core/DitherParameterSet.h"
#include "core/DitherSettings.h"
#include "dsp/BlockProcessor.h"
#include "dsp/WordLengths.h"

void handOverChangedParameters(ParameterSet& parameters, BlockProcessor& processor)
{
    if (parameters.pendingChanges() <= 0)
        return;
    // Each value as its text reads it (core/DitherSettings.h).
    if (parameters.isChanged(ParamNullGuard))
        processor.setGate(switchIsOn(parameters.takePlain(ParamNullGuard)) ? 1 : 0);
    if (parameters.isChanged(ParamMode))
        processor.setLevel(switchIsOn(parameters.takePlain(ParamMode)) ? 1 : 0);
    // quantStep keeps the row inside the table whatever is stored: 7.0 gives row 3.
    if (parameters.isChanged(ParamQuant))
        processor.setWordLength(kWordLengths[quantStep(parameters.takePlain(ParamQuant))].bits);
}
