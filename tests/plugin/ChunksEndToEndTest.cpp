// Chunks as a host saves and restores them through the record: the exported
// program and bank after main, imports of every kind, and round trips.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/ChunkLayout.h"
#include "core/DitherParameters.h"
#include "core/FactoryBank.h"
#include "core/HexText.h"
#include "support/OpenEffect.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kProgramBytes = kProgramChunkSize;
constexpr std::size_t kBankBytes = kBankChunkSize;

Bytes programChunk(std::uint32_t nullGuard, std::uint32_t mode, std::uint32_t quant, const char* name)
{
    Bytes chunk(kProgramBytes, 0);
    const std::uint32_t words[3] = {nullGuard, mode, quant};
    for (int w = 0; w < 3; ++w) {
        for (int b = 0; b < 4; ++b) {
            chunk[4 * w + b] = static_cast<std::uint8_t>(words[w] >> (24 - 8 * b));
        }
    }
    std::strcpy(reinterpret_cast<char*>(chunk.data() + 12), name);
    return chunk;
}

constexpr std::uint32_t kZero = 0x00000000u;
constexpr std::uint32_t kOne = 0x3F800000u;
constexpr std::uint32_t kThird = 0x3EAAAAABu;
constexpr std::uint32_t kTwoThirds = 0x3F2AAAABu;

class ChunksThroughTheRecord : public OpenEffect {
  protected:
    Bytes exportChunk(bool program)
    {
        void* data = nullptr;
        const std::intptr_t size = dispatch(EffectOpcode::ChunkExport, program ? 1 : 0, 0, &data);
        EXPECT_EQ(static_cast<std::size_t>(size), program ? kProgramBytes : kBankBytes);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        return Bytes(bytes, bytes + size);
    }

    std::intptr_t importChunk(Bytes chunk, bool program)
    {
        return dispatch(EffectOpcode::ChunkImport, program ? 1 : 0, static_cast<std::intptr_t>(chunk.size()),
                        chunk.data());
    }

    std::string valueText(std::int32_t index)
    {
        char buffer[64] = {};
        dispatch(EffectOpcode::ParameterTextQuery, index, 0, buffer);
        return buffer;
    }

    float value(std::int32_t index) { return TestHost::getParameter(record, index); }
};

Bytes decodedFactoryBank()
{
    Bytes bank(kBankBytes);
    decodeHexText(factoryBankText, bank.data(), bank.size());
    return bank;
}

TEST_F(ChunksThroughTheRecord, AfterMainTheProgramChunkIsDefault)
{
    EXPECT_EQ(exportChunk(true), programChunk(kZero, kZero, kThird, "Default"));
}

TEST_F(ChunksThroughTheRecord, AfterMainTheBankIsTheFactoryBank)
{
    const Bytes bank = exportChunk(false);
    EXPECT_EQ(bank, decodedFactoryBank());
    EXPECT_EQ(std::memcmp(bank.data() + kProgramChunkSize + kProgramNameOffset, "Low\0al Auto", 12),
              0); // carried after the terminator
    EXPECT_EQ(Bytes(bank.begin() + 152, bank.begin() + 228),
              programChunk(kOne, kZero, kThird, "Normal Auto"));
}

TEST_F(ChunksThroughTheRecord, ImportedProgramValuesReachTheParameters)
{
    EXPECT_EQ(importChunk(programChunk(kOne, kOne, kTwoThirds, "Loud"), true), 0);
    EXPECT_EQ(valueText(ParamNullGuard), "on");
    EXPECT_EQ(valueText(ParamMode), "on");
    EXPECT_EQ(valueText(ParamQuant), "20 bit");
    char name[64] = {};
    dispatch(EffectOpcode::ProgramNameQuery, 0, 0, name);
    EXPECT_STREQ(name, "Loud");

    // 0.4 snaps to step 1 and goes out again as 1/3.
    EXPECT_EQ(importChunk(programChunk(kZero, kZero, 0x3ECCCCCDu, "Snap"), true), 0);
    EXPECT_EQ(valueText(ParamQuant), "16 bit");
    EXPECT_EQ(exportChunk(true), programChunk(kZero, kZero, kThird, "Snap"));
}

TEST_F(ChunksThroughTheRecord, ABankReplacesAllFourAndKeepsTheCurrentProgram)
{
    dispatch(EffectOpcode::ProgramSelect, 0, 2);
    Bytes bank;
    const char* names[4] = {"One", "Two", "Three", "Four"};
    for (int k = 0; k < 4; ++k) {
        const Bytes program = programChunk(k % 2 ? kOne : kZero, kZero, k == 2 ? kOne : kThird, names[k]);
        bank.insert(bank.end(), program.begin(), program.end());
    }
    EXPECT_EQ(importChunk(bank, false), 0);
    EXPECT_EQ(dispatch(EffectOpcode::ProgramQuery), 2);
    EXPECT_EQ(valueText(ParamQuant), "24 bit"); // program 2 of the bank is loaded
    EXPECT_EQ(exportChunk(false), bank);
}

TEST_F(ChunksThroughTheRecord, AShorterChunkReplacesOnlyItsBytes)
{
    const Bytes before = exportChunk(false);
    EXPECT_EQ(importChunk(Bytes{0x3F, 0x80, 0x00, 0x00}, true), 0); // "NullGuard" only
    EXPECT_EQ(valueText(ParamNullGuard), "on");
    EXPECT_EQ(valueText(ParamQuant), "16 bit");
    Bytes expected = before;
    expected[0] = 0x3F;
    expected[1] = 0x80;
    EXPECT_EQ(exportChunk(false), expected);
}

// More bytes than the storage holds: the first 76 (program) or 304 (bank)
// are taken, nothing beyond them is written.
TEST_F(ChunksThroughTheRecord, ALongerChunkIsCutToWhatFits)
{
    dispatch(EffectOpcode::ProgramSelect, 0, 3);
    const Bytes before = exportChunk(false);
    Bytes program = programChunk(kZero, kZero, kOne, "Last");
    program.resize(1000, 0xEE);
    EXPECT_EQ(importChunk(program, true), 0);
    Bytes expected = before;
    std::copy(program.begin(), program.begin() + kProgramBytes, expected.begin() + 228);
    EXPECT_EQ(exportChunk(false), expected);

    Bytes bank = decodedFactoryBank();
    bank.resize(5000, 0xEE);
    EXPECT_EQ(importChunk(bank, false), 0);
    EXPECT_EQ(exportChunk(false), decodedFactoryBank());
}

TEST_F(ChunksThroughTheRecord, ANullOrNegativeChunkChangesNothing)
{
    TestHost::setParameter(record, ParamQuant, 1.0f); // live, not yet stored in the program
    const Bytes before = exportChunk(false);
    Bytes chunk = programChunk(kOne, kOne, kZero, "Never");
    for (bool program : {true, false}) {
        EXPECT_EQ(dispatch(EffectOpcode::ChunkImport, program, -1, chunk.data()), 0);
        EXPECT_EQ(dispatch(EffectOpcode::ChunkImport, program, -kBankChunkSize, chunk.data()), 0);
        EXPECT_EQ(dispatch(EffectOpcode::ChunkImport, program, kProgramChunkSize, nullptr), 0);
    }
    EXPECT_EQ(value(ParamQuant), 1.0f);
    EXPECT_EQ(exportChunk(false), before);
    EXPECT_EQ(dispatch(EffectOpcode::ChunkExport, 1, 0, nullptr), 0); // nowhere to store the address
}

// Values that would make the engine's integer conversion undefined are
// ignored on import: the parameter keeps its value.
TEST_F(ChunksThroughTheRecord, NotANumberOrHugeValuesInAChunkAreIgnored)
{
    TestHost::setParameter(record, ParamNullGuard, 1.0f);
    EXPECT_EQ(importChunk(programChunk(0x7FC00000u, 0x7F800000u, 0x7F7FFFFFu, "Bad"), true),
              0); // NaN, inf, max
    EXPECT_EQ(value(ParamNullGuard), 1.0f);
    EXPECT_EQ(value(ParamMode), 0.0f);
    EXPECT_FLOAT_EQ(value(ParamQuant), 1.0f / 3.0f);
    EXPECT_EQ(exportChunk(true), programChunk(kOne, kZero, kThird, "Bad"));
}

TEST_F(ChunksThroughTheRecord, ExportImportExportIsByteIdentical)
{
    dispatch(EffectOpcode::ProgramSelect, 0, 1);
    TestHost::setParameter(record, ParamQuant, 0.9f);
    char name[] = "Edited";
    dispatch(EffectOpcode::ProgramRename, 0, 0, name);
    for (bool program : {true, false}) {
        const Bytes first = exportChunk(program);
        EXPECT_EQ(importChunk(first, program), 0);
        EXPECT_EQ(exportChunk(program), first) << (program ? "program" : "bank");
    }
}

// Whatever route put a value there, a saved state comes back byte for byte,
// in the same instance and in a fresh one; a zero is never saved as -0.0.
TEST_F(ChunksThroughTheRecord, ExportImportExportIsByteIdenticalByEveryRoute)
{
    enum class Route { Typed, Host, Chunk };
    struct Case {
        Route route;
        std::int32_t index;
        const char* typed;
        std::uint32_t bits; // Host: the normalised float's bits; Chunk: the slot's bytes
    };
    const Case cases[] = {
        {Route::Typed, 0, "-0", 0},
        {Route::Typed, 1, "-0", 0},
        {Route::Typed, 2, "-0", 0},
        {Route::Typed, 2, "-0.3", 0},
        {Route::Typed, 0, "0.7", 0},
        {Route::Typed, 2, "1,4", 0},
        {Route::Host, 0, nullptr, 0x80000000u},  // -0.0
        {Route::Host, 2, nullptr, 0x49742400u},  // 1e6
        {Route::Host, 2, nullptr, 0xBF000000u},  // -0.5
        {Route::Host, 2, nullptr, 0x4A000001u},  // 2097152.25: a step count too large to come back exactly
        {Route::Chunk, 0, nullptr, 0x80000000u}, // -0.0
        {Route::Chunk, 2, nullptr, 0x3ECCCCCDu}, // 0.4
        {Route::Chunk, 1, nullptr, 0x7FC00000u}, // NaN
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "parameter " << c.index << " "
                                        << (c.typed != nullptr ? c.typed : std::to_string(c.bits)));
        if (c.route == Route::Typed) {
            char text[16];
            std::strcpy(text, c.typed);
            dispatch(EffectOpcode::ParameterTextEntry, c.index, 0, text);
        } else if (c.route == Route::Host) {
            float sent = 0.0f;
            std::memcpy(&sent, &c.bits, sizeof sent);
            TestHost::setParameter(record, c.index, sent);
        } else {
            Bytes chunk = exportChunk(true);
            for (int b = 0; b < 4; ++b)
                chunk[4 * c.index + b] = static_cast<std::uint8_t>(c.bits >> (24 - 8 * b));
            importChunk(chunk, true);
        }
        const Bytes program = exportChunk(true);
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_NE(program[4 * slot], 0x80) << "slot " << slot << " holds a negative value or -0.0";
        for (bool single : {true, false}) {
            const Bytes first = exportChunk(single);
            importChunk(first, single);
            EXPECT_EQ(exportChunk(single), first) << (single ? "program" : "bank");
            EffectRecord* fresh = host.open();
            ASSERT_NE(fresh, nullptr);
            Bytes copy = first;
            TestHost::dispatch(fresh, EffectOpcode::ChunkImport, single ? 1 : 0,
                               static_cast<std::intptr_t>(copy.size()), copy.data());
            void* data = nullptr;
            const std::intptr_t size =
                TestHost::dispatch(fresh, EffectOpcode::ChunkExport, single ? 1 : 0, 0, &data);
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            EXPECT_EQ(Bytes(bytes, bytes + size), first)
                << (single ? "program" : "bank") << " in a fresh instance";
            host.close(fresh);
        }
    }
}

// A bank is taken as loading would take each of its programs, whichever is
// current: values snapped to their steps, a refused one keeping what that
// program held. So a fresh instance (program 0 current) exports it alike.
TEST_F(ChunksThroughTheRecord, ABankComesBackAlikeWhicheverProgramIsCurrent)
{
    dispatch(EffectOpcode::ProgramSelect, 0, 1);
    Bytes bank = exportChunk(false);
    const Bytes loose = programChunk(0x7FC00000u, 0x80000000u, 0x3ECCCCCDu, "Loose"); // NaN, -0.0, 0.4
    std::copy(loose.begin(), loose.end(), bank.begin());
    EXPECT_EQ(importChunk(bank, false), 0);
    const Bytes settled = exportChunk(false);
    EXPECT_EQ(Bytes(settled.begin(), settled.begin() + 76), programChunk(kZero, kZero, kThird, "Loose"));
    EffectRecord* fresh = host.open();
    ASSERT_NE(fresh, nullptr);
    Bytes copy = settled;
    TestHost::dispatch(fresh, EffectOpcode::ChunkImport, 0, static_cast<std::intptr_t>(copy.size()),
                       copy.data());
    void* data = nullptr;
    ASSERT_EQ(TestHost::dispatch(fresh, EffectOpcode::ChunkExport, 0, 0, &data), 304);
    EXPECT_EQ(Bytes(static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + 304), settled);
    host.close(fresh);
}

// A chunk shorter than a program replaces only what it holds: the other
// values stay as the host last set them.
TEST_F(ChunksThroughTheRecord, AShortChunkKeepsTheValuesItDoesNotHold)
{
    TestHost::setParameter(record, 2, 1.0f); // 24 bits, not yet stored in the program
    const std::uint8_t gateOn[4] = {0x3F, 0x80, 0x00, 0x00};
    EXPECT_EQ(importChunk(Bytes(gateOn, gateOn + 4), true), 0);
    EXPECT_EQ(valueText(0), "on");
    EXPECT_EQ(valueText(2), "24 bit");
}

// Some hosts import a chunk and then select a program: the selection must
// load what the chunk held.
TEST_F(ChunksThroughTheRecord, AProgramSelectedRightAfterAnImportLoadsTheChunk)
{
    const Bytes program = programChunk(kOne, kOne, kZero, "Imported");
    EXPECT_EQ(importChunk(program, true), 0);
    dispatch(EffectOpcode::ProgramSelect, 0, 0);
    EXPECT_EQ(exportChunk(true), program);

    Bytes bank = decodedFactoryBank();
    const Bytes third = programChunk(kZero, kOne, kTwoThirds, "Third");
    std::copy(third.begin(), third.end(), bank.begin() + 228);
    EXPECT_EQ(importChunk(bank, false), 0);
    dispatch(EffectOpcode::ProgramSelect, 0, 3);
    EXPECT_EQ(valueText(ParamNullGuard), "off");
    EXPECT_EQ(valueText(ParamMode), "on");
    EXPECT_EQ(valueText(ParamQuant), "20 bit");
    EXPECT_EQ(exportChunk(true), third);
    dispatch(EffectOpcode::ProgramSelect, 0, 0);
    EXPECT_EQ(exportChunk(false), bank);
}

} // namespace
