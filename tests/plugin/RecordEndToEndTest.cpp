// The record as a host sees it right after the entry point, read byte by byte.
#include <cstring>

#include "support/OpenEffect.h"

namespace {

// Copies the four bytes out with memcpy, so the check depends on the offset alone and works
// whatever type the field is declared with.
std::int32_t int32At(const EffectRecord* record, std::size_t offset)
{
    std::int32_t value;
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(record) + offset, sizeof value);
    return value;
}

} // namespace

using RecordAfterMain = OpenEffect;

TEST_F(RecordAfterMain, ShowsTheEffectsIdentityAndCounts)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(record);
    // Single bytes pin the order in memory: read as one little-endian integer, these four would be
    // 0x516F7250.
    EXPECT_EQ(bytes[0], 0x50);
    EXPECT_EQ(bytes[1], 0x72);
    EXPECT_EQ(bytes[2], 0x6F);
    EXPECT_EQ(bytes[3], 0x51);

    EXPECT_EQ(int32At(record, offsetof(EffectRecord, programCount)), 4);
    EXPECT_EQ(int32At(record, offsetof(EffectRecord, parameterCount)), 3);
    EXPECT_EQ(int32At(record, offsetof(EffectRecord, inputCount)), 2);
    EXPECT_EQ(int32At(record, offsetof(EffectRecord, outputCount)), 2);
    EXPECT_EQ(int32At(record, offsetof(EffectRecord, effectId)), 0x4B4F5256); // 'KORV'
    EXPECT_EQ(int32At(record, offsetof(EffectRecord, version)), 1);
    EXPECT_EQ(int32At(record, offsetof(EffectRecord, initialLatency)), 0);
    EXPECT_EQ(int32At(record, offsetof(EffectRecord, reserved1)), 0);
    EXPECT_EQ(int32At(record, offsetof(EffectRecord, reserved2)), 0);
    EXPECT_EQ(record->rateRatio, 1.0f);
    EXPECT_NE(record->object, nullptr);
    EXPECT_EQ(record->hostData, nullptr);

    // Walks the tail byte by byte so that a failure names the exact offset that is not zero.
    for (std::size_t i = 0; i < sizeof record->reservedTail; ++i)
        EXPECT_EQ(record->reservedTail[i], 0) << "reserved byte " << i;
}

TEST_F(RecordAfterMain, FlagsSayMonoOverwritingAndChunks)
{
    // Mono-capable, overwriting and chunk programs; the editor bit comes
    // with an editor.
    const std::int32_t withoutEditor = FlagMonoCapable | FlagCanOverwrite | FlagChunkPrograms;
    // Masking out the editor bit lets one expectation hold with and without an editor, while any
    // other extra or missing bit still fails.
    EXPECT_EQ(record->flags & ~FlagHasEditor, withoutEditor);
}

TEST_F(RecordAfterMain, EntryFunctionsAreSet)
{
    EXPECT_NE(record->dispatchEntry, nullptr);
    EXPECT_NE(record->processAccumulatingEntry, nullptr);
    EXPECT_NE(record->processOverwritingEntry, nullptr);
    EXPECT_NE(record->setParameterEntry, nullptr);
    EXPECT_NE(record->getParameterEntry, nullptr);
}

TEST_F(RecordAfterMain, MainAskedTheHostVersionWithoutARecord)
{
    // The fixture's SetUp has already opened the effect, so the log holds what the entry point
    // asked.
    auto asked = host.requestsWith(HostOpcode::VersionQuery);
    // An assertion that ends the test here, because front() on an empty list is undefined.
    ASSERT_FALSE(asked.empty());
    // The question comes before there is a record to name, hence null.
    EXPECT_EQ(asked.front().record, nullptr);
    EXPECT_EQ(asked.front().index, 0);
    EXPECT_EQ(asked.front().value, 0);
    EXPECT_EQ(asked.front().ptr, nullptr);
    EXPECT_EQ(asked.front().opt, 0.0f);
}

TEST(EntryPoint, ReturnsNullWhenTheHostAnswersVersionZero)
{
    TestHost host;
    host.answer(HostOpcode::VersionQuery, 0);
    EXPECT_EQ(host.open(), nullptr);
    // Exactly one request: after the answer 0 the entry point gives up without asking anything
    // more.
    EXPECT_EQ(host.requests().size(), 1u);
}

TEST(EntryPoint, EveryOpenGivesANewEffect)
{
    TestHost host;
    EffectRecord* first = host.open();
    EffectRecord* second = host.open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both effects are still open here, so differing addresses prove two separate records. Had the
    // first been closed already, its address could have been reused.
    EXPECT_NE(first, second);
    EXPECT_EQ(host.close(first), 1);
    EXPECT_EQ(host.close(second), 1);
}
