// An engine set up the way its owner, the block processor, sets it.
#pragma once

#include "dsp/BlockProcessor.h"
#include "dsp/NoiseDither.h"
#include "dsp/WordLengths.h"

// Built for the processor's largest block and set before the first block;
// a fresh processor's engine after the parameters are applied is set the
// same way.
inline NoiseDither makeEngine(int channels, int bits = kWordLengths[kDefaultWordLength].bits, int mode = 0,
                              int guard = 0)
{
    NoiseDither engine(channels, BlockProcessor::kMaxBlock);
    engine.setNullGuard(guard);
    engine.setMode(mode);
    engine.setWordLength(bits);
    return engine;
}
