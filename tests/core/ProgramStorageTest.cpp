/*
 * Checks how ProgramStorage lays programs out in one bank of bytes and moves them to and from a
 * parameter set. A store writes the current normalized values into a program's slots, most
 * significant byte first, and a load converts them back and snaps them to steps. Editing the bank
 * bytes directly, as several tests do, changes no parameter until that program is loaded. The
 * remaining tests cover the bounds of the name fields and of imported data.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/DitherParameterSet.h"
#include "core/ProgramStorage.h"

namespace {

class ProgramStorageTest : public ::testing::Test {
  protected:
    // Must be declared before storage, which is built from it: members are constructed in
    // declaration order.
    DitherParameterSet parameters;
    ProgramStorage storage{parameters, 4};
};

TEST_F(ProgramStorageTest, LayoutIsOneBlockOfTablesAndBankBytes)
{
    // Three 4-byte slots and a 64-byte name make 76 bytes, and four programs make 304.
    EXPECT_EQ(storage.programSize(), 76);
    EXPECT_EQ(storage.bankSize(), 304);
    EXPECT_EQ(storage.storageBytes(), 20 * sizeof(void*) + 304); // 384 with 4-byte pointers
    std::uint8_t* bank = storage.programData(0);
    for (std::int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(storage.programData(k), bank + 76 * k);
        for (std::int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(storage.slot(k, i), bank + 76 * k + 4 * i);
        }
        EXPECT_EQ(storage.name(k), reinterpret_cast<char*>(bank + 76 * k + 12));
    }
    EXPECT_EQ(storage.programData(4), nullptr);
    EXPECT_EQ(storage.slot(0, 3), nullptr);
    EXPECT_EQ(storage.name(-1), nullptr);
}

TEST_F(ProgramStorageTest, StoreWritesNormalizedValuesAndLoadSnapsThem)
{
    parameters.setPlain(ParamNullGuard, 1.0f);
    parameters.setPlain(ParamQuant, 2.0f);
    storage.store(2);
    // NullGuard is 1.0, Mode 0.0, and Quant 2 of 3 steps, so 2/3, or 0x3F2AAAAB.
    const std::uint8_t expected[12] = {0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0x3F, 0x2A, 0xAA, 0xAB};
    EXPECT_EQ(std::memcmp(storage.programData(2), expected, 12), 0);

    const std::uint8_t chunk[12] = {0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0x3E, 0xCC, 0xCC, 0xCD}; // Quant 0.4
    std::memcpy(storage.programData(1), chunk, 12);
    // Quant 0.4 is 1.2 steps and snaps to 1. Storing again therefore writes 1/3, not the 0.4 that
    // came in: a load followed by a store need not give back the same bytes.
    storage.load(1);
    EXPECT_FLOAT_EQ(parameters.getPlain(ParamNullGuard), 0.0f);
    EXPECT_FLOAT_EQ(parameters.getPlain(ParamMode), 1.0f);
    EXPECT_FLOAT_EQ(parameters.getPlain(ParamQuant), 1.0f);
    storage.store(1);
    const std::uint8_t third[4] = {0x3E, 0xAA, 0xAA, 0xAB};
    EXPECT_EQ(std::memcmp(storage.slot(1, 2), third, 4), 0);

    storage.store(7); // invalid programs are ignored
    storage.load(-1);
    EXPECT_FLOAT_EQ(parameters.getPlain(ParamMode), 1.0f);
}

TEST_F(ProgramStorageTest, NamesStayInsideTheirField)
{
    storage.rename(1, "Init 2");
    // "Init 2" ends with its terminator at byte 6, so the tail starts right behind it.
    std::memcpy(storage.name(1) + 7, "tail", 4);
    storage.rename(1, "Hi"); // the bytes after the terminator stay
    EXPECT_EQ(std::memcmp(storage.name(1), "Hi\0t 2\0tail", 11), 0);

    const std::string longName(80, 'x');
    // At most 63 characters are kept, which leaves the last byte of the field for the terminator.
    storage.rename(0, longName.c_str());
    EXPECT_EQ(std::string(storage.name(0)), std::string(63, 'x'));
    EXPECT_EQ(storage.name(1)[0], 'H'); // the neighbour is untouched

    std::memset(storage.name(2), 'y', ProgramStorage::kNameSize); // no terminator at all
    char text[80];
    std::memset(text, '#', sizeof text);
    // With no terminator in the field, the copy must stop by itself: 63 characters, then a
    // terminator at text[63], and nothing written from text[64] on.
    storage.copyName(2, text);
    EXPECT_EQ(std::string(text), std::string(63, 'y'));
    EXPECT_EQ(text[64], '#');

    storage.rename(3, nullptr);
    storage.copyName(3, nullptr);
    EXPECT_EQ(storage.name(3)[0], '\0');
}

TEST_F(ProgramStorageTest, CopyInTakesAtMostWhatFits)
{
    std::uint8_t bank[400];
    for (std::size_t i = 0; i < sizeof bank; ++i) {
        bank[i] = static_cast<std::uint8_t>(i + 1);
    }
    struct Case {
        std::int32_t size;
        std::int32_t program;
        bool singleProgram;
        bool accepted;
        std::int32_t firstByte; // offset in the bank of the first byte written
        std::int32_t copied;    // bytes written
    };
    // Oversized input is cut to the bank (304) or to one program (76), where program 3 starts at 3
    // * 76 = 228. Short input is accepted and fills only its own length, and zero bytes succeed
    // without writing. Negative sizes are refused, even a whole multiple such as -76.
    const Case cases[] = {
        {400, 0, false, true, 0, 304}, {400, 3, true, true, 228, 76}, {76, 1, true, true, 76, 76},
        {10, 2, true, true, 152, 10},  {0, 0, false, true, 0, 0},     {-1, 0, false, false, 0, 0},
        {-76, 1, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Clearing first means that any non-zero byte outside the expected span was written by
        // this call.
        std::memset(storage.programData(0), 0, 304);
        EXPECT_EQ(storage.copyIn(bank, c.size, c.program, c.singleProgram), c.accepted) << c.size;
        const std::uint8_t* data = storage.programData(0);
        for (std::int32_t at = 0; at < 304; ++at) {
            const bool written = at >= c.firstByte && at < c.firstByte + c.copied;
            ASSERT_EQ(data[at], written ? bank[at - c.firstByte] : 0) << "size " << c.size << " at " << at;
        }
    }
    EXPECT_FALSE(storage.copyIn(nullptr, 76, 0, true));
}

// A parameter held as a data block: its slot holds the block's words most
// significant byte first, and loading hands the machine-order words back.
TEST(ProgramStorageBlocks, DataBlocksTravelAsMostSignificantFirstWords)
{
    ParameterSet parameters(2);
    parameters.addParameter(0, 0.0f, 0.0f, 1.0f, 1.0f, "", "Switch", 1, 1, 4);
    parameters.addParameter(1, 0.0f, 0.0f, 1.0f, 0.0f, "", "Curve", 1, 1, 8);
    ProgramStorage storage(parameters, 2);
    // The 8-byte block takes a wider slot, so the name now starts at byte 12 after only two
    // parameters.
    EXPECT_EQ(storage.programSize(), 4 + 8 + 64);
    EXPECT_EQ(storage.name(1), reinterpret_cast<char*>(storage.programData(0) + 76 + 12));

    const std::uint32_t words[2] = {0x01020304u, 0xCAFEF00Du};
    parameters.setData(1, words, 8, 0);
    storage.store(0);
    const std::uint8_t expected[8] = {0x01, 0x02, 0x03, 0x04, 0xCA, 0xFE, 0xF0, 0x0D};
    EXPECT_EQ(std::memcmp(storage.slot(0, 1), expected, 8), 0);

    const std::uint32_t zero[2] = {0, 0};
    // Wipes the live block, so the words read back below can only have come from the load.
    parameters.setData(1, zero, 8, 0);
    storage.load(0);
    std::uint32_t loaded[2] = {};
    parameters.getData(1, loaded, 8, 0);
    EXPECT_EQ(loaded[0], words[0]);
    EXPECT_EQ(loaded[1], words[1]);
    // The load must convert a copy. Swapping the bank in place would make a second load return
    // reversed words on a little-endian machine.
    EXPECT_EQ(std::memcmp(storage.slot(0, 1), expected, 8), 0); // still chunk form
}

} // namespace
