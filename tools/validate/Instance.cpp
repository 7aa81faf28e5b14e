/*
 * Opens one effect through the test host, keeps its record for the object's lifetime and closes it
 * on destruction. A failed open leaves the record null, which opened() reports. Apart from audio,
 * the calls defined here go through dispatch. Those that exchange text do so in a guarded buffer
 * and inspect it afterwards, so a stray write comes back as a message.
 */
#include "tools/validate/Instance.h"

#include <cstring>

#include "tools/validate/GuardedBuffer.h"

Instance::Instance(TestHost& host) : host(host), record(host.open()) {}

Instance::~Instance()
{
    if (record != nullptr)
        host.close(record);
}

std::intptr_t Instance::dispatch(EffectOpcode opcode, std::int32_t index, std::intptr_t value, void* ptr,
                                 float opt) const
{
    return TestHost::dispatch(record, opcode, index, value, ptr, opt);
}

std::string Instance::valueText(std::int32_t index, std::string& fault) const
{
    // The room exceeds the nine bytes allowed, so a text of nine characters plus terminator is
    // caught by the check.
    GuardedBuffer buffer(256, kValueTextBytes);
    dispatch(EffectOpcode::ParameterTextQuery, index, 0, buffer.text());
    // fault is assigned only on failure, so one string can collect it across several calls.
    const std::string outside = buffer.check();
    if (!outside.empty())
        fault = "value text of parameter " + std::to_string(index) + ": " + outside;
    else if (!buffer.terminatedWithinAllowance())
        fault = "value text of parameter " + std::to_string(index) + " is not terminated";
    else
        return buffer.text();
    return {};
}

std::string Instance::typeText(std::int32_t index, const std::string& typed) const
{
    // With no byte writable, even a change inside the text is a fault.
    GuardedBuffer buffer(typed.size() + 1, 0);
    buffer.fill(typed.c_str(), typed.size() + 1);
    dispatch(EffectOpcode::ParameterTextEntry, index, 0, buffer.text());
    const std::string written = buffer.check();
    return written.empty() ? written : "text entry wrote into the host's text: " + written;
}

Bytes Instance::exportChunk(bool program) const
{
    void* data = nullptr;
    const std::intptr_t size = dispatch(EffectOpcode::ChunkExport, program ? 1 : 0, 0, &data);
    if (data == nullptr || size <= 0)
        return {};
    // Copied at once, so the result does not depend on how long the effect keeps its memory.
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return Bytes(bytes, bytes + size);
}

void Instance::importChunk(Bytes chunk, bool program) const
{
    dispatch(EffectOpcode::ChunkImport, program ? 1 : 0, static_cast<std::intptr_t>(chunk.size()),
             chunk.data());
}

void Instance::configure(float rate, std::int32_t block) const
{
    // Rate and block size are announced while the effect is inactive.
    dispatch(EffectOpcode::ActiveChange, 0, 0);
    dispatch(EffectOpcode::SampleRateChange, 0, 0, nullptr, rate);
    dispatch(EffectOpcode::BlockSizeChange, 0, block);
    dispatch(EffectOpcode::ActiveChange, 0, 1);
}

void Instance::process(float** inputs, float** outputs, std::int32_t frames, bool accumulate) const
{
    if (accumulate)
        TestHost::processAccumulating(record, inputs, outputs, frames);
    else
        TestHost::processOverwriting(record, inputs, outputs, frames);
}
