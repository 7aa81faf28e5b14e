// The four programs as a host sees them through the record: names and
// values after main, selection and renaming.
#include <cstring>
#include <string>
#include <vector>

#include "core/ChunkLayout.h"
#include "core/DitherParameters.h"
#include "support/OpenEffect.h"

namespace {

// Helpers that drive one open effect through its record. Names and values read or written here
// belong to whichever program is current, so a test selects first; the exported bank is the way to
// look at the programs that are not current.
class ProgramsThroughTheRecord : public OpenEffect {
  protected:
    std::string programName()
    {
        // The buffer is larger than the 64-byte name field and filled with a marker, so byte 64
        // still holding '#' shows that the write stopped in time. The zero in the last byte ends
        // the string even if the effect wrote no terminator.
        char buffer[80];
        std::memset(buffer, '#', sizeof buffer);
        dispatch(EffectOpcode::ProgramNameQuery, 0, 0, buffer);
        EXPECT_EQ(buffer[64], '#') << "the name ran past its 64 bytes";
        buffer[sizeof buffer - 1] = '\0';
        return buffer;
    }

    void select(std::int32_t program) { dispatch(EffectOpcode::ProgramSelect, 0, program); }

    void rename(const char* name)
    {
        std::vector<char> text(name, name + std::strlen(name) + 1);
        dispatch(EffectOpcode::ProgramRename, 0, 0, text.data());
    }

    std::vector<std::uint8_t> exportBank()
    {
        // The effect hands out an address rather than filling a buffer; the bytes are copied at
        // once so that later calls cannot alter the result.
        void* data = nullptr;
        const std::intptr_t size = dispatch(EffectOpcode::ChunkExport, 0, 0, &data);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        return std::vector<std::uint8_t>(bytes, bytes + size);
    }

    float value(std::int32_t index) { return TestHost::getParameter(record, index); }
};

TEST_F(ProgramsThroughTheRecord, FactoryProgramsAfterMain)
{
    EXPECT_EQ(dispatch(EffectOpcode::ProgramQuery), 0);
    struct Program {
        const char* name;
        float nullGuard;
        float mode;
    };
    // Quant is left out of the table because all four programs hold 1/3, which the loop checks
    // directly.
    const Program programs[] = {
        {"Default", 0.0f, 0.0f}, {"Low", 0.0f, 1.0f}, {"Normal Auto", 1.0f, 0.0f}, {"Low Auto", 1.0f, 1.0f}};
    for (std::int32_t k = 0; k < 4; ++k) {
        select(k);
        EXPECT_EQ(dispatch(EffectOpcode::ProgramQuery), k);
        EXPECT_EQ(programName(), programs[k].name);
        EXPECT_EQ(value(ParamNullGuard), programs[k].nullGuard) << k;
        EXPECT_EQ(value(ParamMode), programs[k].mode) << k;
        EXPECT_FLOAT_EQ(value(ParamQuant), 1.0f / 3.0f) << k;
    }
}

TEST_F(ProgramsThroughTheRecord, AProgramKeepsItsValuesAcrossSelection)
{
    TestHost::setParameter(record, ParamQuant, 1.0f); // 24 bits in program 0
    select(1);
    EXPECT_EQ(value(ParamMode), 1.0f);
    EXPECT_FLOAT_EQ(value(ParamQuant), 1.0f / 3.0f);
    select(0);
    EXPECT_EQ(value(ParamMode), 0.0f);
    EXPECT_EQ(value(ParamQuant), 1.0f);
    // Quant is the third 4-byte value of program 0, so it starts at byte 8; 1.0 is stored high
    // byte first as 3F 80 00 00.
    const std::vector<std::uint8_t> bank = exportBank();
    const std::uint8_t full[4] = {0x3F, 0x80, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(bank.data() + 8, full, 4), 0);

    TestHost::setParameter(record, ParamNullGuard, 1.0f);
    select(0); // selecting the current program stores and reloads it
    EXPECT_EQ(value(ParamNullGuard), 1.0f);
}

TEST_F(ProgramsThroughTheRecord, RenamingChangesOnlyTheCurrentProgram)
{
    select(2);
    rename("Mastering");
    EXPECT_EQ(programName(), "Mastering");
    const std::vector<std::uint8_t> bank = exportBank();
    // Program k starts at k * 76 and its name follows 12 bytes of values, so this name is at 2 *
    // 76 + 12 = 164. The programs on both sides are checked for spillover.
    EXPECT_STREQ(reinterpret_cast<const char*>(bank.data() + 2 * kProgramChunkSize + kProgramNameOffset),
                 "Mastering");
    EXPECT_STREQ(reinterpret_cast<const char*>(bank.data() + 1 * kProgramChunkSize + kProgramNameOffset),
                 "Low");
    EXPECT_STREQ(reinterpret_cast<const char*>(bank.data() + 3 * kProgramChunkSize + kProgramNameOffset),
                 "Low Auto");
    select(0);
    EXPECT_EQ(programName(), "Default");
    select(2);
    EXPECT_EQ(programName(), "Mastering");
}

TEST_F(ProgramsThroughTheRecord, LongNamesKeepTheirFirstSixtyThreeCharacters)
{
    // The name field fills bytes 12 to 75, so a copy of all 100 characters would run into program
    // 1, which starts at byte 76.
    const std::string longName(100, 'n');
    rename(longName.c_str());
    EXPECT_EQ(programName(), std::string(63, 'n'));
    const std::vector<std::uint8_t> bank = exportBank();
    EXPECT_EQ(bank[12 + 63], 0);              // terminated inside the field
    EXPECT_EQ(bank[kProgramChunkSize], 0x00); // program 1 starts untouched: its first value is 0.0
    EXPECT_STREQ(reinterpret_cast<const char*>(bank.data() + kProgramChunkSize + kProgramNameOffset), "Low");
}

// An imported chunk may carry a name field without a zero byte: the name
// handed back is cut to 63 characters and terminated.
TEST_F(ProgramsThroughTheRecord, ANameWithoutTerminatorStaysInsideItsField)
{
    std::vector<std::uint8_t> chunk(kProgramChunkSize, 'z');
    // The three values are zeroed because four 'z' bytes would read as a float near 3e35; only the
    // name is left malformed.
    std::memset(chunk.data(), 0, 12);
    dispatch(EffectOpcode::ChunkImport, 1, static_cast<std::intptr_t>(chunk.size()), chunk.data());
    EXPECT_EQ(programName(), std::string(63, 'z'));
}

} // namespace
