// Opcodes 25 to 68; every other opcode goes on to EffectBase::dispatch.
#include "host/EditorBase.h"
#include "host/ExtendedEffectBase.h"
#include "host/OpcodeTable.h"

namespace {

// Subtracting this bound in unsigned arithmetic lets one comparison check both ends. Opcode 25
// gives 0 and 68 gives 43, which pass; 24 wraps around to 4294967295 and 69 gives 44, which both
// go to the base.
constexpr std::uint32_t kFirstExtendedOpcode = 25;
// The bound is inclusive. Raising it without adding rows would keep the new opcodes from reaching
// EffectBase::dispatch.
constexpr std::uint32_t kLastExtendedOpcode = 68;

// Built on the stack for the editor's key operations.
KeyEvent keyEventOf(const OpcodeCall& call)
{
    // The key's parts come from three arguments: index is taken whole, while value and opt are cut
    // to their low byte. A value of 0x141 arrives as 0x41, and an opt of 2.0 as 2. The casts are
    // needed because brace initialisation refuses implicit narrowing.
    return KeyEvent{call.index, static_cast<std::uint8_t>(call.value & 0xFF),
                    static_cast<std::uint8_t>(truncateToInt32(call.opt))};
}

// This is only a cast: a null ptr stays null, and the length of the buffer is not known here.
char* textOf(const OpcodeCall& call)
{
    return static_cast<char*>(call.ptr);
}

// On a 64-bit build the upper half is dropped, so 0x100000005 becomes 5. Use it for counts and
// coordinates, not for a value that carries a pointer.
std::int32_t valueOf(const OpcodeCall& call)
{
    return static_cast<std::int32_t>(call.value);
}

} // namespace

// Each lambda unpacks the call into the arguments of one operation and widens the result to the
// answer type, so a bool becomes 0 or 1 and a pointer its address. Operations that return nothing
// get a constant 1. The order of arguments differs between rows: ProgramNameAtQuery, for instance,
// takes the category from value and the program from index.
std::intptr_t ExtendedEffectBase::dispatch(std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                           void* ptr, float opt)
{
    using E = ExtendedEffectBase;
    using C = OpcodeCall;
    using Answer = std::intptr_t;
    // The lambdas are written inside a member so that they may read the
    // protected editor field.
    static constexpr OpcodeRow<ExtendedEffectBase> rows[] = {
        {EffectOpcode::EventsDelivery, false,
         [](E& e, const C& c) -> Answer { return e.receiveEvents(c.ptr); }},
        {EffectOpcode::AutomatableQuery, false,
         [](E& e, const C& c) -> Answer { return e.canAutomate(c.index); }},
        // The effect itself decides what a null text means here.
        {EffectOpcode::ParameterTextEntry, false,
         [](E& e, const C& c) -> Answer { return e.parameterFromText(c.index, textOf(c)); }},
        {EffectOpcode::ProgramCategoryQuery, false,
         [](E& e, const C&) -> Answer { return e.programCategoryCount(); }},
        {EffectOpcode::ProgramNameAtQuery, true,
         [](E& e, const C& c) -> Answer { return e.writeProgramNameAt(valueOf(c), c.index, textOf(c)); }},
        {EffectOpcode::ProgramCopy, false,
         [](E& e, const C& c) -> Answer { return e.copyProgramTo(c.index); }},
        {EffectOpcode::InputConnectionChange, false,
         [](E& e, const C& c) -> Answer {
             // The operation returns nothing, so 1 tells the host that the opcode was handled. Any
             // nonzero value counts as connected.
             e.onInputConnected(c.index, c.value != 0);
             return 1;
         }},
        {EffectOpcode::OutputConnectionChange, false,
         [](E& e, const C& c) -> Answer {
             // The row mirrors the input side, with index naming the output.
             e.onOutputConnected(c.index, c.value != 0);
             return 1;
         }},
        {EffectOpcode::InputPropertiesQuery, false,
         [](E& e, const C& c) -> Answer { return e.writeInputProperties(c.index, c.ptr); }},
        {EffectOpcode::OutputPropertiesQuery, false,
         [](E& e, const C& c) -> Answer { return e.writeOutputProperties(c.index, c.ptr); }},
        {EffectOpcode::CategoryQuery, false, [](E& e, const C&) -> Answer { return e.pluginCategory(); }},
        {EffectOpcode::PositionQuery, false, [](E& e, const C&) -> Answer { return e.currentPosition(); }},
        {EffectOpcode::DestinationBufferQuery, false,
         [](E& e, const C&) -> Answer { return reinterpret_cast<Answer>(e.destinationBuffer()); }},
        {EffectOpcode::OfflineNotice, false,
         [](E& e, const C& c) -> Answer { return e.onOfflineNotify(c.ptr, valueOf(c), c.index != 0); }},
        {EffectOpcode::OfflinePreparation, false,
         [](E& e, const C& c) -> Answer { return e.prepareOffline(c.ptr, valueOf(c)); }},
        {EffectOpcode::OfflineExecution, false,
         [](E& e, const C& c) -> Answer { return e.runOffline(c.ptr, valueOf(c)); }},
        {EffectOpcode::VariableBlockProcess, false,
         [](E& e, const C& c) -> Answer { return e.processVariableBlock(c.ptr); }},
        {EffectOpcode::ArrangementChange, false,
         [](E& e, const C& c) -> Answer {
             // Two pointers are needed but the call has only one pointer argument, so the input
             // arrangement travels in value and the output arrangement in ptr. The intptr_t type
             // is wide enough for that; valueOf would cut the address on a 64-bit build.
             return e.applySpeakerArrangement(reinterpret_cast<void*>(c.value), c.ptr);
         }},
        {EffectOpcode::BlockSizeAndRateChange, false,
         [](E& e, const C& c) -> Answer {
             // The frame count comes from value and the rate from opt, so a single call delivers
             // both.
             e.applyBlockSizeAndSampleRate(valueOf(c), c.opt);
             return 1;
         }},
        {EffectOpcode::BypassChange, false,
         [](E& e, const C& c) -> Answer { return e.applyBypass(c.value != 0); }},
        {EffectOpcode::EffectNameQuery, true,
         [](E& e, const C& c) -> Answer { return e.writeEffectName(textOf(c)); }},
        {EffectOpcode::ErrorTextQuery, true,
         [](E& e, const C& c) -> Answer { return e.writeErrorText(textOf(c)); }},
        {EffectOpcode::VendorTextQuery, true,
         [](E& e, const C& c) -> Answer { return e.writeVendorString(textOf(c)); }},
        {EffectOpcode::ProductTextQuery, true,
         [](E& e, const C& c) -> Answer { return e.writeProductString(textOf(c)); }},
        {EffectOpcode::VendorVersionQuery, false, [](E& e, const C&) -> Answer { return e.vendorVersion(); }},
        {EffectOpcode::VendorRequest, false,
         [](E& e, const C& c) -> Answer { return e.handleVendorRequest(c.index, c.value, c.ptr, c.opt); }},
        {EffectOpcode::CapabilityQuery, false,
         [](E& e, const C& c) -> Answer { return e.supports(static_cast<const char*>(c.ptr)); }},
        {EffectOpcode::TailSizeQuery, false, [](E& e, const C&) -> Answer { return e.tailSize(); }},
        {EffectOpcode::IdleTick, false, [](E& e, const C&) -> Answer { return e.onIdle(); }},
        {EffectOpcode::IconQuery, false,
         [](E& e, const C&) -> Answer { return reinterpret_cast<Answer>(e.icon()); }},
        {EffectOpcode::ViewMove, false,
         [](E& e, const C& c) -> Answer { return e.moveView(c.index, valueOf(c)); }},
        {EffectOpcode::ParameterPropertiesQuery, false,
         [](E& e, const C& c) -> Answer { return e.writeParameterProperties(c.index, c.ptr); }},
        // The host asks the other way round: 0 means the effect wants keys.
        {EffectOpcode::KeysQuery, false, [](E& e, const C&) -> Answer { return e.needsKeys() ? 0 : 1; }},
        {EffectOpcode::InterfaceVersionQuery, false,
         [](E& e, const C&) -> Answer { return e.interfaceVersion(); }},
        {EffectOpcode::EditorKeyPress, false,
         [](E& e, const C& c) -> Answer {
             // The event lives only until this lambda returns, so the editor must copy whatever it
             // wants to keep. Changes it makes through the pointer do not reach the host.
             KeyEvent key = keyEventOf(c);
             // The editor's own answer goes back to the host. Without an editor it is 0.
             return e.editor ? e.editor->keyDown(&key) : 0;
         }},
        {EffectOpcode::EditorKeyRelease, false,
         [](E& e, const C& c) -> Answer {
             // A release is unpacked just like a press, so the editor can match the two by
             // comparing their fields.
             KeyEvent key = keyEventOf(c);
             return e.editor ? e.editor->keyUp(&key) : 0;
         }},
        {EffectOpcode::KnobModeChange, false,
         [](E& e, const C& c) -> Answer { return e.editor ? e.editor->applyKnobMode(valueOf(c)) : 0; }},
        {EffectOpcode::MidiProgramNameQuery, false,
         [](E& e, const C& c) -> Answer { return e.writeMidiProgramName(c.index, c.ptr); }},
        {EffectOpcode::MidiCurrentProgramQuery, false,
         [](E& e, const C& c) -> Answer { return e.writeCurrentMidiProgram(c.index, c.ptr); }},
        {EffectOpcode::MidiProgramCategoryQuery, false,
         [](E& e, const C& c) -> Answer { return e.writeMidiProgramCategory(c.index, c.ptr); }},
        {EffectOpcode::MidiProgramsChangedQuery, false,
         [](E& e, const C& c) -> Answer { return e.midiProgramsChanged(c.index); }},
        {EffectOpcode::MidiKeyNameQuery, false,
         [](E& e, const C& c) -> Answer { return e.writeMidiKeyName(c.index, c.ptr); }},
        {EffectOpcode::ProgramLoadBegin, false,
         [](E& e, const C&) -> Answer { return e.onBeginProgramLoad(); }},
        {EffectOpcode::ProgramLoadEnd, false, [](E& e, const C&) -> Answer { return e.onEndProgramLoad(); }},
    };
    // Unsigned, so that negative opcodes fall outside the range too.
    if (static_cast<std::uint32_t>(opcode) - kFirstExtendedOpcode >
        kLastExtendedOpcode - kFirstExtendedOpcode)
        return EffectBase::dispatch(opcode, index, value, ptr, opt);
    // The table has 44 rows for the 44 opcodes from 25 to 68. An opcode in this range stays at
    // this level and is not passed to EffectBase::dispatch, so a row removed here gets no
    // substitute from the base table.
    return runOpcode(rows, *this, opcode, OpcodeCall{index, value, ptr, opt});
}
