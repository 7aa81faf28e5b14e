/*
 * Checks the byte order of chunks, the hex decoder and the built-in bank. The first tests compare
 * the conversions with bytes written out by hand. The last one builds the four programs through
 * programBytes(), without the conversion functions, and compares them with the decoded bank text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/ChunkBytes.h"
#include "core/ChunkLayout.h"
#include "core/FactoryBank.h"
#include "core/HexText.h"

namespace {

TEST(ChunkBytes, FloatsTravelMostSignificantByteFirst)
{
    struct Case {
        float value;
        std::uint8_t bytes[4];
    };
    // One third and two thirds have no exact float, so their last byte shows the rounding: AB
    // after AA. The value -2.5 covers the sign bit. Reading back must give exactly the same float.
    const Case cases[] = {
        {0.0f, {0x00, 0x00, 0x00, 0x00}},        {1.0f, {0x3F, 0x80, 0x00, 0x00}},
        {1.0f / 3.0f, {0x3E, 0xAA, 0xAA, 0xAB}}, {2.0f / 3.0f, {0x3F, 0x2A, 0xAA, 0xAB}},
        {-2.5f, {0xC0, 0x20, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        std::uint8_t out[4] = {};
        writeFloatMsbFirst(c.value, out);
        EXPECT_EQ(std::memcmp(out, c.bytes, 4), 0) << c.value;
        EXPECT_EQ(readFloatMsbFirst(c.bytes), c.value);
    }
}

TEST(ChunkBytes, WordsOfABlockTurnAndTurnBack)
{
    // On a little-endian machine the first word lies in memory as 44 33 22 11 and has to be
    // turned; on a big-endian one it is already in order.
    const std::uint32_t words[2] = {0x11223344u, 0xA0B0C0D0u};
    std::uint8_t block[8];
    std::memcpy(block, words, sizeof block);
    wordsToMsbFirst(block, sizeof block);
    const std::uint8_t expected[8] = {0x11, 0x22, 0x33, 0x44, 0xA0, 0xB0, 0xC0, 0xD0};
    EXPECT_EQ(std::memcmp(block, expected, 8), 0);
    wordsToMachineOrder(block, sizeof block);
    EXPECT_EQ(std::memcmp(block, words, 8), 0);

    std::uint8_t odd[6] = {1, 2, 3, 4, 5, 6}; // not whole words: machine order stays
    wordsToMsbFirst(odd, sizeof odd);
    const std::uint8_t same[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(std::memcmp(odd, same, 6), 0);
}

TEST(HexText, PairsDecodeHighDigitFirst)
{
    // Filled with 9 so that the expected zeros prove a write. The text mixes both letter cases.
    std::uint8_t bytes[5] = {9, 9, 9, 9, 9};
    decodeHexText("00FF3eA7zz", bytes, 5);
    const std::uint8_t expected[5] = {0x00, 0xFF, 0x3E, 0xA7, 0x00}; // a pair that is no number gives 0
    EXPECT_EQ(std::memcmp(bytes, expected, 5), 0);
}

// Lays out one program: three words, then the name from byte 12, with zeros filling the rest.
std::vector<std::uint8_t> programBytes(std::uint32_t nullGuard, std::uint32_t mode, const char* name,
                                       std::size_t nameBytes)
{
    std::vector<std::uint8_t> bytes(kProgramChunkSize, 0);
    // The last word is one third as a float, the same in all four programs.
    const std::uint32_t words[3] = {nullGuard, mode, 0x3EAAAAABu};
    for (int w = 0; w < 3; ++w) {
        for (int b = 0; b < 4; ++b) {
            // Shifts of 24, 16, 8 and 0 put the high byte first on any machine: 0x3EAAAAAB gives
            // 3E AA AA AB.
            bytes[4 * w + b] = static_cast<std::uint8_t>(words[w] >> (24 - 8 * b));
        }
    }
    // The length is passed in because a name may hold a zero byte, where strlen would stop.
    std::memcpy(bytes.data() + 12, name, nameBytes);
    return bytes;
}

TEST(FactoryBank, TextHoldsTheFourFactoryPrograms)
{
    // Two digits make a byte, so 608 digits are 304 bytes, 76 for each of four programs. A wrong
    // length ends the test before the decoder can read past the text.
    ASSERT_EQ(std::strlen(factoryBankText), 608u);
    for (const char* c = factoryBankText; *c != '\0'; ++c) {
        EXPECT_TRUE((*c >= '0' && *c <= '9') || (*c >= 'A' && *c <= 'F')) << *c;
    }
    std::vector<std::uint8_t> decoded(kBankChunkSize);
    decodeHexText(factoryBankText, decoded.data(), decoded.size());

    // The word 0x3F800000 is 1.0. The second name counts 11 bytes with its inner zero, so the
    // bytes after that zero are compared too.
    std::vector<std::uint8_t> expected;
    for (const auto& program :
         {programBytes(0, 0, "Default", 7), programBytes(0, 0x3F800000u, "Low\0al Auto", 11),
          programBytes(0x3F800000u, 0, "Normal Auto", 11),
          programBytes(0x3F800000u, 0x3F800000u, "Low Auto", 8)}) {
        expected.insert(expected.end(), program.begin(), program.end());
    }
    EXPECT_EQ(decoded, expected);
}

} // namespace
