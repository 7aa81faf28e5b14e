// Every opcode sent through the record's dispatch entry, with the answer a
// host gets from this effect: its own answers where it has them, the
// neutral defaults everywhere else.
#include <cstring>
#include <string>
#include <vector>

#include "support/OpenEffect.h"

namespace {

// What the pointer argument of an opcode points at.
enum class Ptr {
    None,
    TextOut, // a text buffer, pre-filled so that "left untouched" shows
    TextIn,  // a text handed to the effect
    Slot,    // where the effect stores an address
    Chunk,   // a program chunk exported earlier
    Arrangement,
};

struct OpcodeCase {
    std::int32_t opcode;
    std::int32_t index;
    std::intptr_t value;
    Ptr ptr;
    const char* text; // TextIn: the text sent; TextOut: the text expected, null for untouched
    float opt;
    std::intptr_t answer;
};

constexpr char kUntouched[] = "untouched";

// The editor opcodes answer as the editor does where there is one (Windows),
// and as no editor otherwise.
#ifdef _WIN32
constexpr bool kHasEditor = true;
#else
constexpr bool kHasEditor = false;
#endif
constexpr std::intptr_t kOneWithEditor = kHasEditor ? 1 : 0;
constexpr std::intptr_t kKeyAnswer = kHasEditor ? -1 : 0; // an editor without a window handles no key

// Runs in this order on one effect: some rows change what later rows see.
const std::vector<OpcodeCase> kCases = {
    {0, 0, 0, Ptr::None, nullptr, 0.0f, 0},  // OpenInstance
    {2, 0, 1, Ptr::None, nullptr, 0.0f, 0},  // ProgramSelect 1
    {3, 0, 0, Ptr::None, nullptr, 0.0f, 1},  // ProgramQuery
    {2, 0, 4, Ptr::None, nullptr, 0.0f, 0},  // ProgramSelect beyond the last: ignored
    {2, 0, -1, Ptr::None, nullptr, 0.0f, 0}, // negative: ignored
    {3, 0, 0, Ptr::None, nullptr, 0.0f, 1},  // still program 1
    {5, 0, 0, Ptr::TextOut, "Low", 0.0f, 0}, // ProgramNameQuery
    {4, 0, 0, Ptr::TextIn, "Mine", 0.0f, 0}, // ProgramRename
    {5, 0, 0, Ptr::TextOut, "Mine", 0.0f, 0},
    {6, 0, 0, Ptr::TextOut, "", 0.0f, 0},   // ParameterUnitQuery
    {7, 1, 0, Ptr::TextOut, "on", 0.0f, 0}, // ParameterTextQuery: "Low" has Mode 1
    {7, 2, 0, Ptr::TextOut, "16 bit", 0.0f, 0},
    {8, 0, 0, Ptr::TextOut, "NullGuard", 0.0f, 0}, // ParameterNameQuery
    {8, 1, 0, Ptr::TextOut, "Mode", 0.0f, 0},
    {8, 2, 0, Ptr::TextOut, "Quant", 0.0f, 0},
    {8, 3, 0, Ptr::TextOut, nullptr, 0.0f, 0},            // no such parameter
    {9, 0, 0, Ptr::None, nullptr, 0.0f, 0},               // MeterQuery
    {10, 0, 0, Ptr::None, nullptr, 48000.0f, 0},          // SampleRateChange
    {11, 0, 512, Ptr::None, nullptr, 0.0f, 0},            // BlockSizeChange
    {12, 0, 1, Ptr::None, nullptr, 0.0f, 0},              // ActiveChange on
    {12, 0, 0, Ptr::None, nullptr, 0.0f, 0},              // ActiveChange off
    {13, 0, 0, Ptr::Slot, nullptr, 0.0f, kOneWithEditor}, // EditorRectQuery
    {14, 0, 0, Ptr::None, nullptr, 0.0f, kOneWithEditor}, // EditorAttach: a frame without a window
    {15, 0, 0, Ptr::None, nullptr, 0.0f, 0},              // EditorDetach
    {16, 0, 0, Ptr::None, nullptr, 0.0f, 0},
    {17, 0, 0, Ptr::None, nullptr, 0.0f, 0},
    {18, 0, 0, Ptr::None, nullptr, 0.0f, 0},
    {19, 0, 0, Ptr::None, nullptr, 0.0f, 0}, // EditorTick
    {20, 0, 0, Ptr::None, nullptr, 0.0f, 0},
    {21, 0, 0, Ptr::None, nullptr, 0.0f, 0},
    {22, 0, 0, Ptr::None, nullptr, 0.0f, 0x4E764566}, // IdentifyQuery
    {23, 1, 0, Ptr::Slot, nullptr, 0.0f, 76},         // ChunkExport, program
    {23, 0, 0, Ptr::Slot, nullptr, 0.0f, 304},        // ChunkExport, bank
    {24, 1, 76, Ptr::Chunk, nullptr, 0.0f, 0},        // ChunkImport, program
    {25, 0, 0, Ptr::None, nullptr, 0.0f, 0},          // EventsDelivery
    {26, 0, 0, Ptr::None, nullptr, 0.0f, 1},          // AutomatableQuery
    {27, 2, 0, Ptr::TextIn, "3", 0.0f, 1},            // ParameterTextEntry
    {7, 2, 0, Ptr::TextOut, "24 bit", 0.0f, 0},
    {28, 0, 0, Ptr::None, nullptr, 0.0f, 1},               // ProgramCategoryQuery
    {29, 0, 0, Ptr::TextOut, nullptr, 0.0f, 0},            // ProgramNameAtQuery
    {30, 0, 0, Ptr::None, nullptr, 0.0f, 0},               // ProgramCopy
    {31, 0, 1, Ptr::None, nullptr, 0.0f, 1},               // InputConnectionChange
    {32, 0, 1, Ptr::None, nullptr, 0.0f, 1},               // OutputConnectionChange
    {33, 0, 0, Ptr::Slot, nullptr, 0.0f, 0},               // InputPropertiesQuery
    {34, 0, 0, Ptr::Slot, nullptr, 0.0f, 0},               // OutputPropertiesQuery
    {35, 0, 0, Ptr::None, nullptr, 0.0f, 4},               // CategoryQuery
    {36, 0, 0, Ptr::None, nullptr, 0.0f, 0},               // PositionQuery
    {37, 0, 0, Ptr::None, nullptr, 0.0f, 0},               // DestinationBufferQuery
    {38, 0, 0, Ptr::None, nullptr, 0.0f, 0},               // OfflineNotice
    {39, 0, 0, Ptr::None, nullptr, 0.0f, 0},               // OfflinePreparation
    {40, 0, 0, Ptr::None, nullptr, 0.0f, 0},               // OfflineExecution
    {41, 0, 0, Ptr::None, nullptr, 0.0f, 0},               // VariableBlockProcess
    {42, 0, 0, Ptr::Arrangement, nullptr, 0.0f, 1},        // ArrangementChange
    {43, 0, 256, Ptr::None, nullptr, 44100.0f, 1},         // BlockSizeAndRateChange
    {44, 0, 1, Ptr::None, nullptr, 0.0f, 0},               // BypassChange
    {45, 0, 0, Ptr::TextOut, nullptr, 0.0f, 0},            // EffectNameQuery
    {46, 0, 0, Ptr::TextOut, nullptr, 0.0f, 0},            // ErrorTextQuery
    {47, 0, 0, Ptr::TextOut, "Varnholt", 0.0f, 1},         // VendorTextQuery
    {48, 0, 0, Ptr::TextOut, nullptr, 0.0f, 0},            // ProductTextQuery
    {49, 0, 0, Ptr::None, nullptr, 0.0f, 0},               // VendorVersionQuery
    {50, 1, 2, Ptr::None, nullptr, 3.0f, 0},               // VendorRequest
    {51, 0, 0, Ptr::TextIn, "bypass", 0.0f, 0},            // CapabilityQuery
    {52, 0, 0, Ptr::None, nullptr, 0.0f, 0},               // TailSizeQuery
    {53, 0, 0, Ptr::None, nullptr, 0.0f, 0},               // IdleTick
    {54, 0, 0, Ptr::None, nullptr, 0.0f, 0},               // IconQuery
    {55, 10, 20, Ptr::None, nullptr, 0.0f, 0},             // ViewMove
    {56, 0, 0, Ptr::Slot, nullptr, 0.0f, 0},               // ParameterPropertiesQuery
    {57, 0, 0, Ptr::None, nullptr, 0.0f, 1},               // KeysQuery
    {58, 0, 0, Ptr::None, nullptr, 0.0f, 2200},            // InterfaceVersionQuery
    {59, 65, 0x125, Ptr::None, nullptr, 3.7f, kKeyAnswer}, // EditorKeyPress
    {60, 65, 0x125, Ptr::None, nullptr, 3.7f, kKeyAnswer}, // EditorKeyRelease
    {61, 0, 1, Ptr::None, nullptr, 0.0f, kOneWithEditor},  // KnobModeChange
    {62, 0, 0, Ptr::Slot, nullptr, 0.0f, 0},               // MidiProgramNameQuery
    {63, 0, 0, Ptr::Slot, nullptr, 0.0f, -1},              // MidiCurrentProgramQuery
    {64, 0, 0, Ptr::Slot, nullptr, 0.0f, 0},               // MidiProgramCategoryQuery
    {65, 0, 0, Ptr::None, nullptr, 0.0f, 0},               // MidiProgramsChangedQuery
    {66, 0, 0, Ptr::Slot, nullptr, 0.0f, 0},               // MidiKeyNameQuery
    {67, 0, 0, Ptr::None, nullptr, 0.0f, 0},               // ProgramLoadBegin
    {68, 0, 0, Ptr::None, nullptr, 0.0f, 0},               // ProgramLoadEnd
    {69, 0, 0, Ptr::None, nullptr, 0.0f, 0},               // beyond the table
    {-1, 0, 0, Ptr::None, nullptr, 0.0f, 0},
};

} // namespace

using OpcodesThroughTheRecord = OpenEffect;

TEST_F(OpcodesThroughTheRecord, AnswerAsTheEffectAndItsDefaultsDo)
{
    std::vector<std::uint8_t> programChunk;
    for (const OpcodeCase& c : kCases) {
        SCOPED_TRACE("opcode " + std::to_string(c.opcode) + " index " + std::to_string(c.index));
        char text[64];
        std::strcpy(text, kUntouched);
        void* slot = nullptr;
        struct Arrangement {
            std::int32_t type;
            std::int32_t channels;
            std::int32_t rest[8];
        } input{0, 2, {}}, output{0, 2, {}};

        void* ptr = nullptr;
        std::intptr_t value = c.value;
        switch (c.ptr) {
        case Ptr::None:
            break;
        case Ptr::TextOut:
            ptr = text;
            break;
        case Ptr::TextIn:
            std::strcpy(text, c.text);
            ptr = text;
            break;
        case Ptr::Slot:
            ptr = &slot;
            break;
        case Ptr::Chunk:
            ptr = programChunk.data();
            break;
        case Ptr::Arrangement:
            value = reinterpret_cast<std::intptr_t>(&input);
            ptr = &output;
            break;
        }

        EXPECT_EQ(TestHost::dispatch(record, c.opcode, c.index, value, ptr, c.opt), c.answer);

        if (c.ptr == Ptr::TextOut) {
            EXPECT_STREQ(text, c.text ? c.text : kUntouched);
        }
        if (c.opcode == 23) {
            ASSERT_NE(slot, nullptr) << "no chunk address stored";
            if (c.index != 0) {
                const auto* bytes = static_cast<const std::uint8_t*>(slot);
                programChunk.assign(bytes, bytes + c.answer);
            }
        }
    }
}

TEST_F(OpcodesThroughTheRecord, CloseInstanceAnswersOne)
{
    EXPECT_EQ(host.close(record), 1);
    record = nullptr; // gone: TearDown must not close it again
}
