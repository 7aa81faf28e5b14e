// The record as the host reads it, the record writers, and the entry
// functions including the destruction on CloseInstance.
#include <gtest/gtest.h>

#include <cstring>

#include "ProbeEditor.h"
#include "ProbeEffect.h"
#include "host/EffectOpcode.h"

namespace {

// Byte offsets of the record's fields in the 32-bit and the 64-bit layout.
struct FieldOffset {
    // Printed when a check fails, to tell the table rows apart.
    const char* name;
    std::size_t offset32;
    std::size_t offset64;
};
// Selects the layout for the build under test, so one run checks one of the two offset columns.
constexpr bool kWidePointers = sizeof(void*) == 8;
constexpr FieldOffset kRateRatio{"rateRatio", 0x3C, 0x50};
// Alignment makes the columns drift apart: the float rateRatio ends at 0x40 in the 32-bit layout
// and at 0x54 in the 64-bit one, where the pointer must start on a multiple of 8 and so moves to
// 0x58.
constexpr FieldOffset kObject{"object", 0x40, 0x58};
constexpr FieldOffset kTail{"reservedTail", 0x54, 0x78};

std::size_t at(const FieldOffset& field)
{
    return kWidePointers ? field.offset64 : field.offset32;
}

// Copies the bytes out instead of casting the pointer, which avoids alignment and aliasing trouble
// when reading from a raw byte address.
std::int32_t int32At(const std::uint8_t* bytes, std::size_t offset)
{
    std::int32_t value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

} // namespace

// Reads the record through raw offsets, not member names, so that reordering, resizing or
// inserting a field fails here even though code using the names would still compile.
TEST(EffectRecord, FreshEffectShowsItsDefaultsInTheRecordBytes)
{
    ProbeLog log;
    ProbeEffect effect(log);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&effect.record);

    // Compared byte by byte, which fixes the order in memory; a check of the integer value would
    // depend on the machine's byte order.
    const std::uint8_t magic[] = {0x50, 0x72, 0x6F, 0x51};
    EXPECT_EQ(0, std::memcmp(bytes, magic, sizeof magic));
    struct {
        FieldOffset field;
        std::int32_t expected;
    } const integers[] = {
        {{"programCount", 0x14, 0x28}, 4},
        {{"parameterCount", 0x18, 0x2C}, 3},
        {{"inputCount", 0x1C, 0x30}, 1},
        {{"outputCount", 0x20, 0x34}, 2},
        {{"flags", 0x24, 0x38}, 0},
        {{"reserved1", 0x28, 0x3C}, 0},
        {{"reserved2", 0x2C, 0x40}, 0},
        {{"initialLatency", 0x30, 0x44}, 0},
        {{"liveQuality", 0x34, 0x48}, 0},
        {{"offlineQuality", 0x38, 0x4C}, 0},
        {{"effectId", 0x48, 0x68}, 0x4E6F4566},
        {{"version", 0x4C, 0x6C}, 1},
    };
    for (const auto& row : integers)
        EXPECT_EQ(row.expected, int32At(bytes, at(row.field))) << row.field.name;

    float rateRatio;
    std::memcpy(&rateRatio, bytes + at(kRateRatio), sizeof rateRatio);
    EXPECT_EQ(1.0f, rateRatio);

    void* object;
    std::memcpy(&object, bytes + at(kObject), sizeof object);
    // The cast matters: the record holds the address of the EffectBase part as void*, and a base
    // part need not share the address of the whole ProbeEffect.
    EXPECT_EQ(static_cast<EffectBase*>(&effect), object);
    EXPECT_EQ(nullptr, effect.record.hostData);

    // The reserved tail is 60 bytes, from 0x54 up to 0x90 in the 32-bit layout and from 0x78 up to
    // 0xB4 in the 64-bit one.
    for (std::size_t i = 0; i < 60; ++i)
        EXPECT_EQ(0, bytes[at(kTail) + i]) << "tail byte " << i;

    EXPECT_EQ(44100.0f, effect.sampleRate());
    EXPECT_EQ(1024, effect.blockSize());
}

TEST(EffectRecord, WritersSetTheirFieldsAndFlagSettersTouchOnlyTheirBit)
{
    ProbeLog log;
    ProbeEffect effect(log);
    effect.assignUniqueId(0x4B4F5256);
    effect.setInputCount(2);
    effect.setOutputCount(6);
    effect.setLiveQuality(3);
    effect.setOfflineQuality(4);
    effect.setInitialLatency(128);
    EXPECT_EQ(0x4B4F5256, effect.record.effectId);
    EXPECT_EQ(2, effect.record.inputCount);
    EXPECT_EQ(6, effect.record.outputCount);
    EXPECT_EQ(3, effect.record.liveQuality);
    EXPECT_EQ(4, effect.record.offlineQuality);
    EXPECT_EQ(128, effect.record.initialLatency);

    // Two flags combine as 0x010 | 0x020 = 0x030, and clearing the first must leave 0x020 in
    // place.
    effect.enableOverwriting(true);
    effect.enableChunkPrograms(true);
    EXPECT_EQ(0x030, effect.record.flags);
    effect.enableOverwriting(false);
    EXPECT_EQ(0x020, effect.record.flags);

    // Lambdas without captures convert to plain function pointers, so each setter can sit in a
    // table beside its bit.
    struct {
        void (*set)(ProbeEffect&, bool);
        std::int32_t bit;
    } const setters[] = {
        {[](ProbeEffect& e, bool on) { e.enableClipIndicator(on); }, 0x002},
        {[](ProbeEffect& e, bool on) { e.enableMeter(on); }, 0x004},
        {[](ProbeEffect& e, bool on) { e.enableMono(on); }, 0x008},
        {[](ProbeEffect& e, bool on) { e.enableOverwriting(on); }, 0x010},
        {[](ProbeEffect& e, bool on) { e.enableChunkPrograms(on); }, 0x020},
        {[](ProbeEffect& e, bool on) { e.markAsInstrument(on); }, 0x100},
        {[](ProbeEffect& e, bool on) { e.markNoTail(on); }, 0x200},
        {[](ProbeEffect& e, bool on) { e.enableAsync(on); }, 0x400},
        {[](ProbeEffect& e, bool on) { e.enableExternalBuffer(on); }, 0x800},
    };
    // Starting from no bits shows that a setter adds nothing else, and starting from 0xFFF that it
    // clears nothing else: turning off 0x008 there must leave 0xFF7.
    for (std::int32_t others : {0x000, 0xFFF}) {
        for (const auto& setter : setters) {
            // Written directly so that each setter starts from a known state, whatever the
            // previous one left.
            effect.record.flags = others;
            setter.set(effect, true);
            EXPECT_EQ(others | setter.bit, effect.record.flags) << std::hex << setter.bit;
            setter.set(effect, false);
            EXPECT_EQ(others & ~setter.bit, effect.record.flags) << std::hex << setter.bit;
        }
    }
}

TEST(EffectRecord, CloseInstanceAnswersOneAndDestroysTheEffectAndItsEditor)
{
    ProbeLog log;
    // Created with new because the entry function deletes the effect; an object on the stack would
    // be destroyed a second time at the end of the test.
    auto* effect = new ProbeEffect(log);
    new ProbeEditor(effect, log); // owned by the effect from here on
    // Points into the effect, so it dangles once the entry has closed it. The checks after that
    // call read only the log.
    EffectRecord* record = &effect->record;

    // Calling dispatch directly answers 0 and leaves the effect alive; answering 1 and deleting
    // the effect is the work of the entry function.
    EXPECT_EQ(0,
              effect->dispatch(static_cast<std::int32_t>(EffectOpcode::CloseInstance), 0, 0, nullptr, 0.0f));
    EXPECT_FALSE(log.effectDestroyed);

    // Removes what the direct call logged, so that the names below come from the entry alone.
    log.calls.clear();
    EXPECT_EQ(1, record->dispatchEntry(record, static_cast<std::int32_t>(EffectOpcode::CloseInstance), 0, 0,
                                       nullptr, 0.0f));
    EXPECT_EQ(std::vector<std::string>{"onClose"}, log.names());
    EXPECT_TRUE(log.effectDestroyed);
    EXPECT_TRUE(log.editorDestroyed);
}

// Goes through the function pointers in the record, as a host does, with arguments chosen so that
// a swap, clamp or range check in an entry would show.
TEST(EffectRecord, EntriesForwardTheirArgumentsUnchanged)
{
    ProbeLog log;
    ProbeEffect effect(log);
    EffectRecord* record = &effect.record;
    float left[4] = {};
    float right[4] = {};
    // The two arrays have different addresses, and the second processing call passes them the
    // other way round, so fixed or exchanged pointers cannot pass both checks.
    float* inputs[] = {left, right};
    float* outputs[] = {right, left};

    log.answers.integer = -12345;
    EXPECT_EQ(-12345, record->dispatchEntry(record, static_cast<std::int32_t>(EffectOpcode::ProgramQuery), 0,
                                            0, nullptr, 0.0f));
    record->processAccumulatingEntry(record, inputs, outputs, 4);
    // A negative frame count must arrive as -3; the entry neither clamps nor rejects it.
    record->processOverwritingEntry(record, outputs, inputs, -3);
    record->setParameterEntry(record, 2, 0.75f);
    log.answers.level = 0.125f;
    // Index 9 lies beyond the probe's 3 parameters and is still forwarded, so range checks are
    // left to the operation.
    EXPECT_EQ(0.125f, record->getParameterEntry(record, 9));

    // calls[0] is the program query made first, which is why the checks below start at 1.
    ASSERT_EQ(5u, log.calls.size());
    EXPECT_EQ("processAccumulating", log.calls[1].name);
    EXPECT_EQ((std::vector<std::intptr_t>{addressOf(inputs), addressOf(outputs), 4}), log.calls[1].args);
    EXPECT_EQ("processOverwriting", log.calls[2].name);
    EXPECT_EQ((std::vector<std::intptr_t>{addressOf(outputs), addressOf(inputs), -3}), log.calls[2].args);
    EXPECT_EQ("setParameterValue", log.calls[3].name);
    EXPECT_EQ(std::vector<std::intptr_t>{2}, log.calls[3].args);
    EXPECT_EQ(0.75, log.calls[3].number);
    EXPECT_EQ("getParameterValue", log.calls[4].name);
    EXPECT_EQ(std::vector<std::intptr_t>{9}, log.calls[4].args);
}
