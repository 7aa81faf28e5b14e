// Opcodes 0 to 24: each turned into one virtual operation, an editor
// operation or a constant.
#include "host/EditorBase.h"
#include "host/EffectBase.h"
#include "host/OpcodeTable.h"

namespace {

// The bound is inclusive: 24 is still looked up and 25 is refused. It is unsigned to match the
// cast in the range test of dispatch.
constexpr std::uint32_t kLastBaseOpcode = 24;
// Characters N, v, E, f from the most significant byte.
constexpr std::intptr_t kIdentifyAnswer = 0x4E764566;
// A meter level of 1.0 reads as full scale of a signed 16-bit word.
constexpr double kMeterScale = 32767.0;

} // namespace

// Each row pairs an opcode with a lambda that captures nothing, so the whole table can be a
// compile-time constant shared by all effects. The lambdas receive the effect as e and call its
// operations, so overrides in derived classes take part without touching the table.
// ExtendedEffectBase::dispatch sends here whatever lies outside its own range.
std::intptr_t EffectBase::dispatch(std::int32_t opcode, std::int32_t index, std::intptr_t value, void* ptr,
                                   float opt)
{
    using E = EffectBase;
    using C = OpcodeCall;
    using Answer = std::intptr_t;
    // The lambdas are written inside a member so that they may read the
    // protected fields.
    static constexpr OpcodeRow<EffectBase> rows[] = {
        {EffectOpcode::OpenInstance, false,
         [](E& e, const C&) -> Answer {
             e.onOpen();
             return 0;
         }},
        {EffectOpcode::CloseInstance, false,
         [](E& e, const C&) -> Answer {
             // This only announces the close. The object is still alive on return, because
             // effectDispatchEntry deletes it after dispatch has finished.
             e.onClose();
             return 0;
         }},
        {EffectOpcode::ProgramSelect, false,
         [](E& e, const C& c) -> Answer {
             // The test runs on the full-width value before the cast. With 64-bit values,
             // 0x100000000 would otherwise narrow to 0 and select the first program. With a
             // programCount of 8, the values 0 to 7 pass.
             if (c.value >= 0 && c.value < e.programCount)
                 e.selectProgram(static_cast<std::int32_t>(c.value));
             // The answer is 0 for an ignored value too, so the host cannot tell from it whether
             // the program changed.
             return 0;
         }},
        {EffectOpcode::ProgramQuery, false, [](E& e, const C&) -> Answer { return e.currentProgram(); }},
        {EffectOpcode::ProgramRename, true,
         [](E& e, const C& c) -> Answer {
             e.renameProgram(static_cast<char*>(c.ptr));
             return 0;
         }},
        {EffectOpcode::ProgramNameQuery, true,
         [](E& e, const C& c) -> Answer {
             e.writeProgramName(static_cast<char*>(c.ptr));
             return 0;
         }},
        {EffectOpcode::ParameterUnitQuery, true,
         [](E& e, const C& c) -> Answer {
             e.writeParameterUnit(c.index, static_cast<char*>(c.ptr));
             return 0;
         }},
        {EffectOpcode::ParameterTextQuery, true,
         [](E& e, const C& c) -> Answer {
             // An implementation that formats with floatToText or integerToText writes at most
             // nine bytes here, the NUL included.
             e.writeParameterText(c.index, static_cast<char*>(c.ptr));
             return 0;
         }},
        {EffectOpcode::ParameterNameQuery, true,
         [](E& e, const C& c) -> Answer {
             e.writeParameterName(c.index, static_cast<char*>(c.ptr));
             return 0;
         }},
        {EffectOpcode::MeterQuery, false,
         [](E& e, const C&) -> Answer { return truncateToInt32(e.meterLevel() * kMeterScale); }},
        {EffectOpcode::SampleRateChange, false,
         [](E& e, const C& c) -> Answer {
             e.applySampleRate(c.opt);
             return 0;
         }},
        {EffectOpcode::BlockSizeChange, false,
         [](E& e, const C& c) -> Answer {
             e.applyBlockSize(static_cast<std::int32_t>(c.value));
             return 0;
         }},
        {EffectOpcode::ActiveChange, false,
         [](E& e, const C& c) -> Answer {
             // Zero deactivates and every other value activates, so 1 and -1 have the same effect.
             if (c.value == 0)
                 e.deactivate();
             else
                 e.activate();
             return 0;
         }},
        {EffectOpcode::EditorRectQuery, true,
         [](E& e, const C& c) -> Answer {
             // The host passes the address of a pointer, not a rectangle. Without an editor the
             // answer is 0 and that pointer is left as it was.
             return e.editor ? e.editor->queryRect(static_cast<EditorRect**>(c.ptr)) : 0;
         }},
        {EffectOpcode::EditorAttach, false,
         [](E& e, const C& c) -> Answer { return e.editor ? e.editor->openEditor(c.ptr) : 0; }},
        {EffectOpcode::EditorDetach, false,
         [](E& e, const C&) -> Answer {
             if (e.editor)
                 e.editor->closeEditor();
             return 0;
         }},
        {EffectOpcode::EditorTick, false,
         [](E& e, const C&) -> Answer {
             if (e.editor)
                 e.editor->idleTick();
             return 0;
         }},
        {EffectOpcode::IdentifyQuery, false, [](E&, const C&) -> Answer { return kIdentifyAnswer; }},
        {EffectOpcode::ChunkExport, true,
         [](E& e, const C& c) -> Answer { return e.exportChunk(static_cast<void**>(c.ptr), c.index != 0); }},
        {EffectOpcode::ChunkImport, true,
         [](E& e, const C& c) -> Answer {
             // As in ChunkExport, index serves as a yes or no: any nonzero value arrives as true.
             return e.importChunk(c.ptr, static_cast<std::int32_t>(c.value), c.index != 0);
         }},
    };
    // The cast turns negative opcodes into huge numbers, -1 into 4294967295, so one comparison
    // refuses both ends of the range.
    if (static_cast<std::uint32_t>(opcode) > kLastBaseOpcode)
        return 0;
    // Twenty rows serve a range of 25 opcodes, so passing the test above does not mean that a row
    // exists for the opcode.
    return runOpcode(rows, *this, opcode, OpcodeCall{index, value, ptr, opt});
}
