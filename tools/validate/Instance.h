// One effect opened through the test host and driven only through its
// record, with the few host habits the validator and the fuzz targets need.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ChunkLayout.h"
#include "core/ParameterInfo.h"
#include "tools/testhost/TestHost.h"

using Bytes = std::vector<std::uint8_t>;

// Bytes each text the effect hands out may take, terminator included: the
// value texts fit 8 characters, names and units their fields, program
// names and the vendor string a program name's field.
constexpr std::size_t kValueTextBytes = 9;
constexpr std::size_t kFieldTextBytes = kParameterTextSize;
constexpr std::size_t kLongTextBytes = kProgramNameSize;
constexpr std::int32_t kParameterCount = kDitherParameterCount;
constexpr std::size_t kProgramChunkBytes = kProgramChunkSize;
constexpr std::size_t kBankChunkBytes = kBankChunkSize;

class Instance {
  public:
    explicit Instance(TestHost& host);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    bool opened() const { return record != nullptr; }
    EffectRecord* effect() const { return record; }

    std::intptr_t dispatch(EffectOpcode opcode, std::int32_t index = 0, std::intptr_t value = 0,
                           void* ptr = nullptr, float opt = 0.0f) const;
    void set(std::int32_t index, float value) const { TestHost::setParameter(record, index, value); }
    float get(std::int32_t index) const { return TestHost::getParameter(record, index); }

    // The value text in a guarded buffer; a write outside its budget or a
    // missing terminator is put into fault.
    std::string valueText(std::int32_t index, std::string& fault) const;
    // Types a text into a read-only view of it (a guarded copy that must not change).
    std::string typeText(std::int32_t index, const std::string& typed) const;
    Bytes exportChunk(bool program) const;
    void importChunk(Bytes chunk, bool program) const;
    void configure(float rate, std::int32_t block) const;

    // One overwriting (or accumulating) stereo call.
    void process(float** inputs, float** outputs, std::int32_t frames, bool accumulate = false) const;

  private:
    TestHost& host;
    EffectRecord* record;
};
