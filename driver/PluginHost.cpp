/*
 * Host calls become opcodes sent through the record's dispatch entry, while parameters and audio
 * go through entries of their own. The constructor obtains the record, stores this object in it,
 * then sends open, sample rate and block size in that order. Requests from the effect arrive at
 * the static onRequest, which finds the object again through the record's host field. Switching
 * processing on or off also keeps a flag that the destructor reads, so that deactivation comes
 * before closing.
 */
#include "driver/PluginHost.h"

#include <algorithm>
#include <cstring>

#include "core/PluginMain.h"
#include "core/ChunkLayout.h"
#include "host/HostOpcode.h"
#include "driver/DriverError.h"
#include "host/HostVersion.h"

namespace {

// Program names are 64-byte texts; parameter texts fit in the same size.
constexpr std::size_t textSize = kProgramNameSize;

// strnlen stops at the buffer's end, so a text that fills all 64 bytes without a terminator is cut
// there instead of being read past.
std::string textFrom(const char (&buffer)[textSize])
{
    return std::string(buffer, strnlen(buffer, textSize));
}

} // namespace

PluginHost::PluginHost(int channels, float sampleRate, int maxBlockFrames) : channels(channels)
{
    record = pluginMain(&PluginHost::onRequest);
    if (!record || record->magic != kRecordMagic)
        throw DriverError("the effect did not open");
    if (record->inputCount < effectChannels || record->outputCount < effectChannels ||
        !(record->flags & FlagCanOverwrite)) {
        // The destructor does not run for an object whose constructor throws, so an instance that
        // opened but does not fit is closed here.
        dispatch(EffectOpcode::CloseInstance);
        throw DriverError("the effect does not offer two channels in and out");
    }
    // The record's host field is the host's own; it leads requests back here.
    record->hostData = this;
    // hostData is already set, so a pin query made while the instance opens is answered from the
    // real channel count.
    dispatch(EffectOpcode::OpenInstance);
    dispatch(EffectOpcode::SampleRateChange, 0, 0, nullptr, sampleRate);
    dispatch(EffectOpcode::BlockSizeChange, 0, maxBlockFrames);
}

PluginHost::~PluginHost()
{
    if (active)
        deactivate();
    dispatch(EffectOpcode::CloseInstance);
}

std::intptr_t PluginHost::onRequest(EffectRecord* record, std::int32_t opcode, std::int32_t index,
                                    std::intptr_t, void*, float)
{
    switch (static_cast<HostOpcode>(opcode)) {
    case HostOpcode::VersionQuery:
        return kHostVersion;
    case HostOpcode::PinConnectionQuery: {
        // 0 means connected. Before the entry point returns, the host field
        // is still empty and every pin counts as connected.
        const auto* host = record ? static_cast<const PluginHost*>(record->hostData) : nullptr;
        // With channels = 1, pin 0 answers 0 and pin 1 answers 1; with channels = 2, both answer
        // 0.
        return host && index >= host->channels ? 1 : 0;
    }
    default:
        return 0;
    }
}

std::intptr_t PluginHost::dispatch(EffectOpcode opcode, std::int32_t index, std::intptr_t value, void* ptr,
                                   float opt)
{
    return record->dispatchEntry(record, static_cast<std::int32_t>(opcode), index, value, ptr, opt);
}

void PluginHost::importChunk(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() != programChunkSize && bytes.size() != bankChunkSize)
        throw DriverError("a state chunk holds " + std::to_string(programChunkSize) +
                          " bytes (a program) or " + std::to_string(bankChunkSize) + " (a bank), not " +
                          std::to_string(bytes.size()));
    // The effect copies the bytes; a private copy keeps the caller's const.
    std::vector<std::uint8_t> copy(bytes);
    // Index 1 marks a program and 0 a bank, the same code that ChunkExport is given.
    dispatch(EffectOpcode::ChunkImport, bytes.size() == programChunkSize ? 1 : 0,
             static_cast<std::intptr_t>(copy.size()), copy.data());
}

std::vector<std::uint8_t> PluginHost::exportChunk(bool programOnly)
{
    // Stays null if the effect writes no address, which the check below refuses along with a wrong
    // size.
    void* data = nullptr;
    std::intptr_t size = dispatch(EffectOpcode::ChunkExport, programOnly ? 1 : 0, 0, &data);
    std::size_t expected = programOnly ? programChunkSize : bankChunkSize;
    if (!data || size != static_cast<std::intptr_t>(expected))
        throw DriverError("the effect handed out a state chunk of " + std::to_string(size) +
                          " bytes, expected " + std::to_string(expected));
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The result is a copy, so it does not depend on what the effect later does with its own
    // buffer.
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

int PluginHost::currentProgram()
{
    return static_cast<int>(dispatch(EffectOpcode::ProgramQuery));
}

void PluginHost::selectProgram(int index)
{
    dispatch(EffectOpcode::ProgramSelect, 0, index);
}

std::string PluginHost::text(EffectOpcode query, int index)
{
    // Zeroed, so a query the effect leaves unanswered yields an empty string.
    char buffer[textSize] = {};
    dispatch(query, index, 0, buffer);
    return textFrom(buffer);
}

std::string PluginHost::programName()
{
    return text(EffectOpcode::ProgramNameQuery);
}

std::string PluginHost::parameterName(int index)
{
    return text(EffectOpcode::ParameterNameQuery, index);
}

std::string PluginHost::parameterText(int index)
{
    return text(EffectOpcode::ParameterTextQuery, index);
}

std::string PluginHost::vendorString()
{
    return text(EffectOpcode::VendorTextQuery);
}

std::string PluginHost::productString()
{
    return text(EffectOpcode::ProductTextQuery);
}

void PluginHost::setParameter(int index, float normalised) noexcept
{
    record->setParameterEntry(record, index, normalised);
}

float PluginHost::parameter(int index) const noexcept
{
    return record->getParameterEntry(record, index);
}

void PluginHost::activate()
{
    dispatch(EffectOpcode::ActiveChange, 0, 1);
    active = true;
}

void PluginHost::deactivate()
{
    dispatch(EffectOpcode::ActiveChange, 0, 0);
    active = false;
}

void PluginHost::process(float* const* inputs, float* const* outputs, int frames, bool accumulate) noexcept
{
    float* in[effectChannels] = {inputs[0], inputs[1]};
    float* out[effectChannels] = {outputs[0], outputs[1]};
    if (accumulate) {
        // The clearing comes before the effect reads its inputs, so an output buffer must not
        // double as an input in this mode.
        for (float* channel : out)
            std::fill(channel, channel + frames, 0.0f);
        record->processAccumulatingEntry(record, in, out, frames);
    } else {
        record->processOverwritingEntry(record, in, out, frames);
    }
}
