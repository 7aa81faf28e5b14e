// The binary record that the host sees, and the host's callback.
// The host reads and calls through this record directly, so field order,
// widths and offsets are binding. Offsets (32-bit layout / 64-bit layout):
//
//   field                     win32   win64
//   magic                     0x00    0x00
//   dispatchEntry             0x04    0x08
//   processAccumulatingEntry  0x08    0x10
//   setParameterEntry         0x0C    0x18
//   getParameterEntry         0x10    0x20
//   programCount              0x14    0x28
//   parameterCount            0x18    0x2C
//   inputCount                0x1C    0x30
//   outputCount               0x20    0x34
//   flags                     0x24    0x38
//   reserved1                 0x28    0x3C
//   reserved2                 0x2C    0x40
//   initialLatency            0x30    0x44
//   liveQuality               0x34    0x48
//   offlineQuality            0x38    0x4C
//   rateRatio                 0x3C    0x50
//   object                    0x40    0x58
//   hostData                  0x44    0x60
//   effectId                  0x48    0x68
//   version                   0x4C    0x6C   (kEffectVersionNumber, host/EffectVersion.h)
//   processOverwritingEntry   0x50    0x70
//   reservedTail (60 bytes)   0x54    0x78
//   size                      0x90    0xB8
//
// With 8-byte pointers the field order stays; pointers are aligned to 8.
#pragma once

#include <cstddef>
#include <cstdint>

struct EffectRecord;

// The host's callback: (record or null, HostOpcode, index, value, ptr, opt).
using HostCallback = std::intptr_t (*)(EffectRecord* record, std::int32_t opcode, std::int32_t index,
                                       std::intptr_t value, void* ptr, float opt);

using DispatchEntry = std::intptr_t (*)(EffectRecord* record, std::int32_t opcode, std::int32_t index,
                                        std::intptr_t value, void* ptr, float opt);
using ProcessEntry = void (*)(EffectRecord* record, float** inputs, float** outputs, std::int32_t frameCount);
using SetParameterEntry = void (*)(EffectRecord* record, std::int32_t index, float value);
using GetParameterEntry = float (*)(EffectRecord* record, std::int32_t index);

// Characters Q, o, r, P from the most significant byte down.
constexpr std::int32_t kRecordMagic = 0x516F7250;

// Capability bits of EffectRecord::flags.
enum EffectFlag : std::int32_t {
    FlagHasEditor = 0x001,
    FlagClipIndicator = 0x002,
    FlagHasMeter = 0x004,
    FlagMonoCapable = 0x008,
    FlagCanOverwrite = 0x010,
    FlagChunkPrograms = 0x020,
    FlagInstrument = 0x100,
    FlagNoTail = 0x200,
    FlagAsync = 0x400,
    FlagExternalBuffer = 0x800,
};

struct EffectRecord {
    std::int32_t magic;
    DispatchEntry dispatchEntry;
    ProcessEntry processAccumulatingEntry;
    SetParameterEntry setParameterEntry;
    GetParameterEntry getParameterEntry;
    std::int32_t programCount;
    std::int32_t parameterCount;
    std::int32_t inputCount;
    std::int32_t outputCount;
    std::int32_t flags;
    std::int32_t reserved1;
    std::int32_t reserved2;
    std::int32_t initialLatency;
    std::int32_t liveQuality;
    std::int32_t offlineQuality;
    float rateRatio;
    void* object;
    void* hostData;
    std::int32_t effectId;
    std::int32_t version;
    ProcessEntry processOverwritingEntry;
    std::uint8_t reservedTail[60];
};

#define STIPPLE_RECORD_OFFSET(field, off32, off64)                                                           \
    static_assert(offsetof(EffectRecord, field) == (sizeof(void*) == 4 ? (off32) : (off64)),                 \
                  "EffectRecord layout: " #field)
STIPPLE_RECORD_OFFSET(magic, 0x00, 0x00);
STIPPLE_RECORD_OFFSET(dispatchEntry, 0x04, 0x08);
STIPPLE_RECORD_OFFSET(processAccumulatingEntry, 0x08, 0x10);
STIPPLE_RECORD_OFFSET(setParameterEntry, 0x0C, 0x18);
STIPPLE_RECORD_OFFSET(getParameterEntry, 0x10, 0x20);
STIPPLE_RECORD_OFFSET(programCount, 0x14, 0x28);
STIPPLE_RECORD_OFFSET(parameterCount, 0x18, 0x2C);
STIPPLE_RECORD_OFFSET(inputCount, 0x1C, 0x30);
STIPPLE_RECORD_OFFSET(outputCount, 0x20, 0x34);
STIPPLE_RECORD_OFFSET(flags, 0x24, 0x38);
STIPPLE_RECORD_OFFSET(reserved1, 0x28, 0x3C);
STIPPLE_RECORD_OFFSET(reserved2, 0x2C, 0x40);
STIPPLE_RECORD_OFFSET(initialLatency, 0x30, 0x44);
STIPPLE_RECORD_OFFSET(liveQuality, 0x34, 0x48);
STIPPLE_RECORD_OFFSET(offlineQuality, 0x38, 0x4C);
STIPPLE_RECORD_OFFSET(rateRatio, 0x3C, 0x50);
STIPPLE_RECORD_OFFSET(object, 0x40, 0x58);
STIPPLE_RECORD_OFFSET(hostData, 0x44, 0x60);
STIPPLE_RECORD_OFFSET(effectId, 0x48, 0x68);
STIPPLE_RECORD_OFFSET(version, 0x4C, 0x6C);
STIPPLE_RECORD_OFFSET(processOverwritingEntry, 0x50, 0x70);
STIPPLE_RECORD_OFFSET(reservedTail, 0x54, 0x78);
#undef STIPPLE_RECORD_OFFSET
static_assert(sizeof(EffectRecord) == (sizeof(void*) == 4 ? 144 : 184), "EffectRecord size");
