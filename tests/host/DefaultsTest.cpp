// The neutral defaults of both base classes, seen through the dispatch
// entry as a host sees them.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "host/EditorRect.h"
#include "host/ExtendedEffectBase.h"
#include "support/Send.h"

namespace {

// The least an effect must supply.
class PlainEffect : public ExtendedEffectBase {
  public:
    // The 4 is the number of programs, the limit that ProgramSelect is tested against below.
    PlainEffect() : ExtendedEffectBase(nullptr, 4, 3) {}
    void processAccumulating(float**, float**, std::int32_t) override {}
};

} // namespace

// Sends the same arguments with each opcode and compares the answer with the table, so a changed
// default shows up with its opcode number.
TEST(Defaults, EveryOpcodeAnswersItsDefault)
{
    // Opcodes not listed answer 0.
    const std::map<std::int32_t, std::intptr_t> nonZero = {
        {22, 0x4E764566}, // IdentifyQuery
        {26, 1},          // AutomatableQuery: every parameter can be automated
        {28, 1},          // ProgramCategoryQuery
        {31, 1},          // InputConnectionChange
        {32, 1},          // OutputConnectionChange
        {43, 1},          // BlockSizeAndRateChange
        {57, 1},          // KeysQuery: no keys wanted
        {58, 2200},       // InterfaceVersionQuery
        {63, -1},         // MidiCurrentProgramQuery
    };
    // Starting at -1 shows that a negative opcode is answered with 0 as well.
    for (std::int32_t opcode = -1; opcode <= 69; ++opcode) {
        if (opcode == static_cast<std::int32_t>(EffectOpcode::CloseInstance))
            continue; // destroys the effect; the record tests cover it
        // A new effect for each opcode, because some of them store what they are sent, such as the
        // program or sample rate, and could change a later answer.
        PlainEffect effect;
        // Text queries write through this pointer, so it has to be a real buffer even though its
        // content is not checked here.
        char text[16] = "untouched";
        const auto expected = nonZero.find(opcode);
        EXPECT_EQ(expected == nonZero.end() ? 0 : expected->second, send(effect, opcode, 1, 2, text, 3.0f))
            << "opcode " << opcode;
    }
}

TEST(Defaults, TextQueriesWriteAnEmptyTextAndTheExtendedOnesLeaveItAlone)
{
    const EffectOpcode emptied[] = {EffectOpcode::ProgramRename, EffectOpcode::ProgramNameQuery,
                                    EffectOpcode::ParameterUnitQuery, EffectOpcode::ParameterTextQuery,
                                    EffectOpcode::ParameterNameQuery};
    const EffectOpcode untouched[] = {EffectOpcode::EffectNameQuery, EffectOpcode::ErrorTextQuery,
                                      EffectOpcode::VendorTextQuery, EffectOpcode::ProductTextQuery,
                                      EffectOpcode::ProgramNameAtQuery};
    PlainEffect effect;
    for (EffectOpcode opcode : emptied) {
        // Refilled on each pass, since the query before has changed it. Seven letters and the
        // terminator fill the eight bytes exactly.
        char text[8] = "abcdefg";
        EXPECT_EQ(0, send(effect, opcode, 0, 0, text));
        // Compares all eight bytes, because a string comparison would stop at the first. Just that
        // byte becomes zero; "bcdefg" must survive, so the default does not clear the rest of the
        // buffer.
        EXPECT_EQ(0, std::memcmp(text, "\0bcdefg", sizeof text)) << static_cast<int>(opcode);
    }
    for (EffectOpcode opcode : untouched) {
        char text[8] = "abcdefg";
        EXPECT_EQ(0, send(effect, opcode, 0, 0, text));
        EXPECT_STREQ("abcdefg", text) << static_cast<int>(opcode);
    }
    // Called directly with a null text, the defaults write nothing.
    effect.renameProgram(nullptr);
    effect.writeProgramName(nullptr);
    effect.writeParameterUnit(0, nullptr);
    effect.writeParameterText(0, nullptr);
    effect.writeParameterName(0, nullptr);
}

TEST(Defaults, ProgramRateAndBlockSizeOpcodesStoreTheirValues)
{
    PlainEffect effect;
    // Programs count from 0, so 3 is the last of the 4. The rejected 4 must leave the current
    // program as it was.
    send(effect, EffectOpcode::ProgramSelect, 0, 3);
    EXPECT_EQ(3, send(effect, EffectOpcode::ProgramQuery));
    send(effect, EffectOpcode::ProgramSelect, 0, 4); // outside the 4 programs
    EXPECT_EQ(3, send(effect, EffectOpcode::ProgramQuery));

    // The rate travels in the float argument and the block size in the integer value. Both of
    // these opcodes answer 0.
    send(effect, EffectOpcode::SampleRateChange, 0, 0, nullptr, 96000.0f);
    send(effect, EffectOpcode::BlockSizeChange, 0, 64);
    EXPECT_EQ(96000.0f, effect.sampleRate());
    EXPECT_EQ(64, effect.blockSize());

    // Carries both values in one call and answers 1. The numbers differ from those above, so old
    // values cannot pass as new.
    EXPECT_EQ(1, send(effect, EffectOpcode::BlockSizeAndRateChange, 0, 512, nullptr, 48000.0f));
    EXPECT_EQ(48000.0f, effect.sampleRate());
    EXPECT_EQ(512, effect.blockSize());
}

TEST(Defaults, CategoryFollowsTheInstrumentFlag)
{
    PlainEffect effect;
    EXPECT_EQ(0, send(effect, EffectOpcode::CategoryQuery));
    // The answer is worked out when asked, so it follows the flag in both directions: 2 when set
    // and 0 again when cleared.
    effect.markAsInstrument(true);
    EXPECT_EQ(2, send(effect, EffectOpcode::CategoryQuery));
    effect.markAsInstrument(false);
    EXPECT_EQ(0, send(effect, EffectOpcode::CategoryQuery));
}

TEST(Defaults, OperationsNoOpcodeReaches)
{
    // These members are called directly on the object, since send() has no opcode that leads to
    // them.
    PlainEffect effect;
    EXPECT_EQ(0.0f, effect.channelParameterValue(0, 1));
    EXPECT_EQ(0, effect.spareQueryOne());
    EXPECT_EQ(0, effect.spareQueryTwo());
    EXPECT_EQ(nullptr, effect.attachedEditor());
    // The two integers only lend their addresses. Starting from non-null pointers makes it visible
    // that the call overwrites them.
    int input;
    int output;
    void* inputOut = &input;
    void* outputOut = &output;
    // The call answers false and still sets both pointers to null, so a caller cannot count on its
    // old pointers after a refusal.
    EXPECT_FALSE(effect.writeSpeakerArrangement(&inputOut, &outputOut));
    EXPECT_EQ(nullptr, inputOut);
    EXPECT_EQ(nullptr, outputOut);
    EXPECT_EQ(0.0f, effect.getParameterValue(0));
}
