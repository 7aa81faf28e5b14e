// Where parameter values become engine settings: the values flagged as
// changed in the parameter set go to the processor, each flag cleared as its
// value is taken. Audio thread; allocates nothing.
#pragma once

class BlockProcessor;
class ParameterSet;

// Reads "NullGuard", "Mode" and "Quant" in parameter units and leaves the
// processor alone when nothing is pending.
void handOverChangedParameters(ParameterSet& parameters, BlockProcessor& processor);
