// Every opcode reaches the right operation with the right arguments, and
// its answer is converted as the host expects.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "ProbeEditor.h"
#include "ProbeEffect.h"
#include "support/Send.h"

namespace {

// Sends opcodes to a ProbeEffect and compares the answer, and the calls recorded in its ProbeLog,
// with what is expected. The log also holds the values the operations return, so one run shows how
// index, value, ptr and opt become arguments and how a result becomes the host's integer. Tables
// drive the two large tests, one for the effect's operations and one for an attached editor's. The
// others send input that must reach no operation: opcodes without one, program numbers out of
// range and null buffers. The log is declared before the effect that writes to it, so it outlives
// the effect.
char buffer[16];
char otherBuffer[16];
int pointerA;
int pointerB;
void* const kPtr = buffer;
// A second address for the opcode that carries two pointers: ArrangementChange passes one in value
// and one in ptr, and equal addresses would hide a swap.
void* const kOtherPtr = otherBuffer;
// The log keeps arguments as integers, so expected pointer arguments are held in that form too.
const std::intptr_t kP = addressOf(buffer);
const std::intptr_t kOtherP = addressOf(otherBuffer);

// Two sets of probe answers, so that both sides of every conversion show.
const ProbeAnswers kFirst{true, 7, 0.5f, &pointerA};
// Differs from kFirst in each field. The negative numbers matter as well: -2 must keep its sign in
// the pointer-sized answer, and -0.25f shows which way the meter conversion rounds.
const ProbeAnswers kSecond{false, -2, -0.25f, &pointerB};

// One opcode as the host sends it, up to opt, then the single call it must cause and the answer
// expected under each set of probe answers.
struct Route {
    EffectOpcode opcode;
    std::int32_t index;
    std::intptr_t value;
    void* ptr;
    float opt;
    const char* call;
    // Integer and pointer arguments in the order the operation receives them, which can differ
    // from index, value, ptr: ProgramNameAtQuery with index 3 and value 5 must arrive as {5, 3,
    // kP}.
    std::vector<std::intptr_t> args;
    // The floating-point argument of the call, such as a sample rate, or 0 where the operation
    // takes none.
    double number;
    // Expected under kFirst. An integer result passes through as 7, a true flag normally becomes
    // 1, and an operation without a result gives 0 under both sets.
    std::intptr_t answerFirst;
    std::intptr_t answerSecond;
};

using O = EffectOpcode;
// A pointer result must come back as its address in integer form; these are the addresses for the
// two sets.
const std::intptr_t kA = addressOf(&pointerA);
const std::intptr_t kB = addressOf(&pointerB);

// Several rows pin down less obvious conversions. MeterQuery drops the fraction: 0.5 * 32767 =
// 16383.5 gives 16383, and -0.25 * 32767 = -8191.75 gives -8191. KeysQuery is inverted, so true
// answers 0. The connection changes and BlockSizeAndRateChange answer 1 under both sets. Non-zero
// numbers become a plain flag: index -3 exports a chunk with 1, bypass value 2 arrives as 1, and
// ActiveChange with -5 activates. ParameterTextEntry passes a null pointer on to its operation,
// unlike the writing opcodes tested further down.
const Route kRoutes[] = {
    {O::OpenInstance, 0, 0, nullptr, 0, "onOpen", {}, 0, 0, 0},
    {O::ProgramSelect, 0, 3, nullptr, 0, "selectProgram", {3}, 0, 0, 0},
    {O::ProgramSelect, 0, 0, nullptr, 0, "selectProgram", {0}, 0, 0, 0},
    {O::ProgramQuery, 0, 0, nullptr, 0, "currentProgram", {}, 0, 7, -2},
    {O::ProgramRename, 0, 0, kPtr, 0, "renameProgram", {kP}, 0, 0, 0},
    {O::ProgramNameQuery, 0, 0, kPtr, 0, "writeProgramName", {kP}, 0, 0, 0},
    {O::ParameterUnitQuery, 2, 0, kPtr, 0, "writeParameterUnit", {2, kP}, 0, 0, 0},
    {O::ParameterTextQuery, 1, 0, kPtr, 0, "writeParameterText", {1, kP}, 0, 0, 0},
    {O::ParameterNameQuery, 0, 0, kPtr, 0, "writeParameterName", {0, kP}, 0, 0, 0},
    {O::MeterQuery, 0, 0, nullptr, 0, "meterLevel", {}, 0, 16383, -8191},
    {O::SampleRateChange, 0, 0, nullptr, 48000.0f, "applySampleRate", {}, 48000.0, 0, 0},
    {O::BlockSizeChange, 0, 512, nullptr, 0, "applyBlockSize", {512}, 0, 0, 0},
    {O::ActiveChange, 0, 1, nullptr, 0, "activate", {}, 0, 0, 0},
    {O::ActiveChange, 0, -5, nullptr, 0, "activate", {}, 0, 0, 0},
    {O::ActiveChange, 0, 0, nullptr, 0, "deactivate", {}, 0, 0, 0},
    {O::ChunkExport, 1, 0, kPtr, 0, "exportChunk", {kP, 1}, 0, 7, -2},
    {O::ChunkExport, 0, 0, kPtr, 0, "exportChunk", {kP, 0}, 0, 7, -2},
    {O::ChunkExport, -3, 0, kPtr, 0, "exportChunk", {kP, 1}, 0, 7, -2},
    {O::ChunkImport, 1, 76, kPtr, 0, "importChunk", {kP, 76, 1}, 0, 7, -2},
    {O::ChunkImport, 0, 304, kPtr, 0, "importChunk", {kP, 304, 0}, 0, 7, -2},
    {O::EventsDelivery, 0, 0, kPtr, 0, "receiveEvents", {kP}, 0, 7, -2},
    {O::AutomatableQuery, 1, 0, nullptr, 0, "canAutomate", {1}, 0, 1, 0},
    {O::ParameterTextEntry, 2, 0, kPtr, 0, "parameterFromText", {2, kP}, 0, 1, 0},
    {O::ParameterTextEntry, 2, 0, nullptr, 0, "parameterFromText", {2, 0}, 0, 1, 0},
    {O::ProgramCategoryQuery, 0, 0, nullptr, 0, "programCategoryCount", {}, 0, 7, -2},
    {O::ProgramNameAtQuery, 3, 5, kPtr, 0, "writeProgramNameAt", {5, 3, kP}, 0, 1, 0},
    {O::ProgramCopy, 2, 0, nullptr, 0, "copyProgramTo", {2}, 0, 1, 0},
    {O::InputConnectionChange, 1, 9, nullptr, 0, "onInputConnected", {1, 1}, 0, 1, 1},
    {O::InputConnectionChange, 1, 0, nullptr, 0, "onInputConnected", {1, 0}, 0, 1, 1},
    {O::OutputConnectionChange, 0, -1, nullptr, 0, "onOutputConnected", {0, 1}, 0, 1, 1},
    {O::OutputConnectionChange, 0, 0, nullptr, 0, "onOutputConnected", {0, 0}, 0, 1, 1},
    {O::InputPropertiesQuery, 1, 0, kPtr, 0, "writeInputProperties", {1, kP}, 0, 1, 0},
    {O::OutputPropertiesQuery, 1, 0, kPtr, 0, "writeOutputProperties", {1, kP}, 0, 1, 0},
    {O::CategoryQuery, 0, 0, nullptr, 0, "pluginCategory", {}, 0, 7, -2},
    {O::PositionQuery, 0, 0, nullptr, 0, "currentPosition", {}, 0, 7, -2},
    {O::DestinationBufferQuery, 0, 0, nullptr, 0, "destinationBuffer", {}, 0, kA, kB},
    {O::OfflineNotice, 1, 4, kPtr, 0, "onOfflineNotify", {kP, 4, 1}, 0, 1, 0},
    {O::OfflineNotice, 0, 4, kPtr, 0, "onOfflineNotify", {kP, 4, 0}, 0, 1, 0},
    {O::OfflinePreparation, 0, 4, kPtr, 0, "prepareOffline", {kP, 4}, 0, 1, 0},
    {O::OfflineExecution, 0, 4, kPtr, 0, "runOffline", {kP, 4}, 0, 1, 0},
    {O::VariableBlockProcess, 0, 0, kPtr, 0, "processVariableBlock", {kP}, 0, 1, 0},
    {O::ArrangementChange, 0, kOtherP, kPtr, 0, "applySpeakerArrangement", {kOtherP, kP}, 0, 1, 0},
    {O::BlockSizeAndRateChange,
     0,
     512,
     nullptr,
     48000.0f,
     "applyBlockSizeAndSampleRate",
     {512},
     48000.0,
     1,
     1},
    {O::BypassChange, 0, 2, nullptr, 0, "applyBypass", {1}, 0, 1, 0},
    {O::BypassChange, 0, 0, nullptr, 0, "applyBypass", {0}, 0, 1, 0},
    {O::EffectNameQuery, 0, 0, kPtr, 0, "writeEffectName", {kP}, 0, 1, 0},
    {O::ErrorTextQuery, 0, 0, kPtr, 0, "writeErrorText", {kP}, 0, 1, 0},
    {O::VendorTextQuery, 0, 0, kPtr, 0, "writeVendorString", {kP}, 0, 1, 0},
    {O::ProductTextQuery, 0, 0, kPtr, 0, "writeProductString", {kP}, 0, 1, 0},
    {O::VendorVersionQuery, 0, 0, nullptr, 0, "vendorVersion", {}, 0, 7, -2},
    {O::VendorRequest, 1, 2, kPtr, 0.25f, "handleVendorRequest", {1, 2, kP}, 0.25, 7, -2},
    {O::CapabilityQuery, 0, 0, kPtr, 0, "supports", {kP}, 0, 7, -2},
    {O::TailSizeQuery, 0, 0, nullptr, 0, "tailSize", {}, 0, 7, -2},
    {O::IdleTick, 0, 0, nullptr, 0, "onIdle", {}, 0, 7, -2},
    {O::IconQuery, 0, 0, nullptr, 0, "icon", {}, 0, kA, kB},
    {O::ViewMove, 10, 20, nullptr, 0, "moveView", {10, 20}, 0, 1, 0},
    {O::ParameterPropertiesQuery, 1, 0, kPtr, 0, "writeParameterProperties", {1, kP}, 0, 1, 0},
    {O::KeysQuery, 0, 0, nullptr, 0, "needsKeys", {}, 0, 0, 1},
    {O::InterfaceVersionQuery, 0, 0, nullptr, 0, "interfaceVersion", {}, 0, 7, -2},
    {O::MidiProgramNameQuery, 1, 0, kPtr, 0, "writeMidiProgramName", {1, kP}, 0, 7, -2},
    {O::MidiCurrentProgramQuery, 1, 0, kPtr, 0, "writeCurrentMidiProgram", {1, kP}, 0, 7, -2},
    {O::MidiProgramCategoryQuery, 1, 0, kPtr, 0, "writeMidiProgramCategory", {1, kP}, 0, 7, -2},
    {O::MidiProgramsChangedQuery, 1, 0, nullptr, 0, "midiProgramsChanged", {1}, 0, 1, 0},
    {O::MidiKeyNameQuery, 1, 0, kPtr, 0, "writeMidiKeyName", {1, kP}, 0, 1, 0},
    {O::ProgramLoadBegin, 0, 0, nullptr, 0, "onBeginProgramLoad", {}, 0, 1, 0},
    {O::ProgramLoadEnd, 0, 0, nullptr, 0, "onEndProgramLoad", {}, 0, 1, 0},
};

} // namespace

// Runs the whole table once per set of answers. A conversion that returned a constant could match
// one set but not both, except in the rows where both answers are meant to be equal.
TEST(Dispatch, EveryOpcodeReachesItsOperationAndConvertsTheAnswer)
{
    for (const ProbeAnswers& answers : {kFirst, kSecond}) {
        // The flag is true in kFirst alone, so it also tells which answer column applies.
        const bool first = answers.flag;
        for (const Route& route : kRoutes) {
            // A fresh log and effect per row keep earlier calls out of the count below and stop
            // state set by one opcode from affecting the next.
            ProbeLog log;
            log.answers = answers;
            ProbeEffect effect(log);
            const std::intptr_t answer =
                send(effect, route.opcode, route.index, route.value, route.ptr, route.opt);
            // Names the row and the set in failure messages, since the checks below share the same
            // lines for the whole table.
            SCOPED_TRACE(testing::Message() << "opcode " << static_cast<int>(route.opcode) << " ("
                                            << (first ? "first" : "second") << " answers)");
            EXPECT_EQ(first ? route.answerFirst : route.answerSecond, answer);
            // Must be an ASSERT: the checks below read calls[0], which does not exist if the
            // opcode reached nothing. A second, unexpected call fails here too.
            ASSERT_EQ(1u, log.calls.size());
            EXPECT_EQ(route.call, log.calls[0].name);
            EXPECT_EQ(route.args, log.calls[0].args);
            // Exact comparison is fine because 48000 and 0.25 survive the step from float to
            // double unchanged.
            EXPECT_EQ(route.number, log.calls[0].number);
        }
    }
}

TEST(Dispatch, OpcodesWithoutAnOperationCallNothing)
{
    // Takes in gaps between used numbers, values beyond them, negatives and both ends of the
    // 32-bit range, so a lookup by opcode has to cope with any of these.
    const std::int32_t idle[] = {16, 17, 18, 20, 21, 69, 70, 1000, -1, -25, INT_MIN, INT_MAX};
    for (std::int32_t opcode : idle) {
        ProbeLog log;
        ProbeEffect effect(log);
        // Index, value, ptr and opt are all non-zero, so the 0 cannot be blamed on an empty
        // argument.
        EXPECT_EQ(0, send(effect, opcode, 1, 1, kPtr, 1.0f)) << opcode;
        EXPECT_TRUE(log.calls.empty()) << opcode;
    }
    ProbeLog log;
    ProbeEffect effect(log);
    // The one opcode here with a non-zero answer: it is a fixed number that the dispatcher gives
    // without calling an operation.
    EXPECT_EQ(0x4E764566, send(effect, EffectOpcode::IdentifyQuery));
    EXPECT_TRUE(log.calls.empty());
}

TEST(Dispatch, ProgramSelectIgnoresNumbersOutsideTheProgramCount)
{
    // The probe has 4 programs, so 0 to 3 are valid and 4 is the first one refused. The extremes
    // require the range check to come before any narrowing: with 64-bit pointers the low 32 bits
    // of the minimum are 0, which would pass as program 0.
    const std::intptr_t refused[] = {4, 5, -1, std::numeric_limits<std::intptr_t>::min(),
                                     std::numeric_limits<std::intptr_t>::max()};
    for (std::intptr_t value : refused) {
        ProbeLog log;
        ProbeEffect effect(log);
        EXPECT_EQ(0, send(effect, EffectOpcode::ProgramSelect, 0, value));
        EXPECT_TRUE(log.calls.empty()) << value;
    }
}

// Bad input: a null buffer for an opcode that writes through ptr reaches
// nothing and answers 0.
TEST(Dispatch, NullPointerForAWritingOpcodeReachesNothing)
{
    // EditorRectQuery belongs here as well, since the editor writes its answer through ptr.
    const EffectOpcode writing[] = {
        O::ProgramRename,      O::ProgramNameQuery, O::ParameterUnitQuery, O::ParameterTextQuery,
        O::ParameterNameQuery, O::ChunkExport,      O::ChunkImport,        O::ProgramNameAtQuery,
        O::EffectNameQuery,    O::ErrorTextQuery,   O::VendorTextQuery,    O::ProductTextQuery,
        O::EditorRectQuery,
    };
    for (EffectOpcode opcode : writing) {
        ProbeLog log;
        ProbeEffect effect(log);
        // The effect takes ownership. Without an editor, EditorRectQuery would answer 0 for that
        // reason and the null check would go untested.
        new ProbeEditor(&effect, log);
        // Index 1 and value 76 are what a valid ChunkImport row uses above, which leaves the null
        // pointer as the only reason to refuse.
        EXPECT_EQ(0, send(effect, opcode, 1, 76, nullptr)) << static_cast<int>(opcode);
        EXPECT_TRUE(log.calls.empty()) << static_cast<int>(opcode);
    }
}

TEST(Dispatch, EditorOpcodesReachTheAttachedEditor)
{
    // Like Route, but with one answer column and no floating-point argument, because key modifiers
    // reach the editor as an integer.
    struct EditorRoute {
        EffectOpcode opcode;
        std::int32_t index;
        std::intptr_t value;
        void* ptr;
        float opt;
        const char* call;
        std::vector<std::intptr_t> args;
        std::intptr_t answer;
    };
    // The key rows show the narrowing to one byte: value 0x125 keeps its low byte 0x25, modifiers
    // 3.7 are cut to 3, and -1.0 becomes 0xFF. EditorDetach and EditorTick answer 0 although their
    // calls are made.
    const EditorRoute routes[] = {
        {O::EditorRectQuery, 0, 0, kPtr, 0, "queryRect", {kP}, 7},
        {O::EditorAttach, 0, 0, kPtr, 0, "openEditor", {kP}, 7},
        {O::EditorDetach, 0, 0, nullptr, 0, "closeEditor", {}, 0},
        {O::EditorTick, 0, 0, nullptr, 0, "idleTick", {}, 0},
        {O::EditorKeyPress, 65, 0x125, nullptr, 3.7f, "keyDown", {65, 0x25, 3}, 7},
        {O::EditorKeyRelease, 66, 0x0D, nullptr, -1.0f, "keyUp", {66, 0x0D, 0xFF}, 7},
        // Modifiers without an integer form would make the conversion undefined: they read as none.
        {O::EditorKeyPress, 1, 2, nullptr, std::numeric_limits<float>::quiet_NaN(), "keyDown", {1, 2, 0}, 7},
        {O::EditorKeyRelease, 1, 2, nullptr, 1.0e20f, "keyUp", {1, 2, 0}, 7},
        {O::KnobModeChange, 0, 2, nullptr, 0, "applyKnobMode", {2}, 7},
    };
    for (const EditorRoute& route : routes) {
        ProbeLog log;
        ProbeEffect effect(log);
        // Constructing the editor with the effect is what attaches it; no further call is needed.
        new ProbeEditor(&effect, log);
        EXPECT_EQ(route.answer, send(effect, route.opcode, route.index, route.value, route.ptr, route.opt))
            << route.call;
        ASSERT_EQ(1u, log.calls.size()) << route.call;
        EXPECT_EQ(route.call, log.calls[0].name);
        EXPECT_EQ(route.args, log.calls[0].args) << route.call;

        // Repeats the row on an effect without an editor, where the same opcode must answer 0
        // instead of using a missing editor.
        ProbeLog bareLog;
        ProbeEffect bare(bareLog);
        EXPECT_EQ(0, send(bare, route.opcode, route.index, route.value, route.ptr, route.opt)) << route.call;
        EXPECT_TRUE(bareLog.calls.empty()) << route.call;
    }
}
