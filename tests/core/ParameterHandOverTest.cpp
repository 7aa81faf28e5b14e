// The hand-over of changed parameter values from the parameter set to the
// processor's engine: only what is flagged goes, each value as the engine
// takes it.
#include <gtest/gtest.h>

#include "core/DitherParameterSet.h"
#include "core/ParameterHandOver.h"
#include "dsp/BlockProcessor.h"

namespace {

// A parameter set with "NullGuard", "Mode" and "Quant" in parameter units.
struct Parameters : ParameterSet {
    explicit Parameters(std::int32_t tracked = 1) : ParameterSet(3)
    {
        addParameter(ParamNullGuard, 0.0f, 0.0f, 1.0f, 1.0f, "", "NullGuard", 1, tracked, 4);
        addParameter(ParamMode, 0.0f, 0.0f, 1.0f, 1.0f, "", "Mode", 1, tracked, 4);
        addParameter(ParamQuant, 1.0f, 0.0f, 3.0f, 1.0f, "", "Quant", 1, tracked, 4);
    }
};

TEST(ParameterHandOver, HandsOnOnlyChangedValues)
{
    struct Case {
        int index;
        float value;
        int guard;
        float gain;
        int bits;
    } cases[] = {
        // Values beyond the range play as their texts read: "Quant" below
        // it is 8 bits, at or above the top band 24 bits; a switch is on
        // above 0.5 only.
        {ParamQuant, 2.5f, 0, 1.0f, 24},      {ParamQuant, 2.49f, 0, 1.0f, 20},
        {ParamQuant, 0.0f, 0, 1.0f, 8},       {ParamQuant, 4.0f, 0, 1.0f, 24},
        {ParamQuant, 3.5f, 0, 1.0f, 24},      {ParamQuant, 1e6f, 0, 1.0f, 24},
        {ParamQuant, -1.0f, 0, 1.0f, 8},      {ParamQuant, -1.5f, 0, 1.0f, 8},
        {ParamMode, 0.5f, 0, 1.0f, 16},       {ParamMode, 1.0f, 0, 0.5f, 16},
        {ParamMode, -1.0f, 0, 1.0f, 16},      {ParamNullGuard, 0.5f, 0, 1.0f, 16},
        {ParamNullGuard, 1.0f, 1, 1.0f, 16},  {ParamNullGuard, 1e6f, 1, 1.0f, 16},
        {ParamNullGuard, -1.0f, 0, 1.0f, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "parameter " << c.index << " = " << c.value);
        BlockProcessor processor(2, 44100.0, 2, 512);
        Parameters parameters;
        handOverChangedParameters(parameters, processor); // the three new values
        EXPECT_EQ(parameters.pendingChanges(), 0);
        parameters.setPlain(c.index, c.value);
        handOverChangedParameters(parameters, processor);
        EXPECT_EQ(parameters.pendingChanges(), 0);
        EXPECT_EQ(processor.dither().gateEnabled(), c.guard != 0);
        EXPECT_EQ(processor.dither().gain(), c.gain);
        EXPECT_EQ(processor.dither().wordLength(), c.bits);
    }

    // Untracked parameters are never pending: the engine keeps its values.
    BlockProcessor processor(2, 44100.0, 2, 512);
    Parameters untracked(0);
    untracked.setPlain(ParamQuant, 0.0f);
    untracked.setPlain(ParamMode, 1.0f);
    ASSERT_EQ(untracked.pendingChanges(), 0);
    handOverChangedParameters(untracked, processor);
    EXPECT_EQ(processor.dither().wordLength(), 16);
    EXPECT_EQ(processor.dither().gain(), 1.0f);
}

} // namespace
