// The host side of the plug-in interface, shared by every host of our own
// (the stipple tool, the LV2 adapter): it opens the effect through its entry
// point and drives it only through the record, as a host application does.
// Refusals are thrown as DriverError. setParameter, parameter and process
// may run on an audio thread; everything else belongs to one thread at a
// time (the tool's, or an LV2 host's instantiation thread).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ChunkLayout.h"
#include "host/EffectOpcode.h"
#include "host/EffectRecord.h"

class PluginHost {
  public:
    // The two channel buffers every audio call takes; the effect has two
    // inputs and two outputs whatever the file holds.
    static constexpr int effectChannels = 2;
    static constexpr std::size_t programChunkSize = kProgramChunkSize;
    static constexpr std::size_t bankChunkSize = kBankChunkSize;

    // Opens the effect and tells it the sample rate and the largest number
    // of frames per audio call. channels (1 or 2) decides which pins the
    // host reports as connected: a mono file connects pin 0 only.
    PluginHost(int channels, float sampleRate, int maxBlockFrames);
    // Deactivates the effect if needed and closes it (CloseInstance).
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // A 76-byte chunk replaces the current program, a 304-byte chunk the
    // whole bank; any other size is refused (DriverError).
    void importChunk(const std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t> exportChunk(bool programOnly);

    int programCount() const { return record->programCount; }
    int currentProgram();
    void selectProgram(int index);
    std::string programName();

    // These two and process() allocate nothing and never throw.
    void setParameter(int index, float normalised) noexcept;
    float parameter(int index) const noexcept;
    // What the effect shows for a parameter: its name and its current value
    // as text. Empty where the effect writes nothing.
    std::string parameterName(int index);
    std::string parameterText(int index);
    // The effect's vendor and product strings; empty where it answers none.
    std::string vendorString();
    std::string productString();

    void activate();
    void deactivate();

    // One audio call of frames (at most maxBlockFrames) frames. inputs and
    // outputs hold effectChannels buffers each; with a mono file the second
    // input is the first one again. The accumulating call adds into the
    // outputs, so the host clears them first, as an empty mix bus.
    void process(float* const* inputs, float* const* outputs, int frames, bool accumulate) noexcept;

  private:
    static std::intptr_t onRequest(EffectRecord* record, std::int32_t opcode, std::int32_t index,
                                   std::intptr_t value, void* ptr, float opt);
    std::intptr_t dispatch(EffectOpcode opcode, std::int32_t index = 0, std::intptr_t value = 0,
                           void* ptr = nullptr, float opt = 0.0f);
    std::string text(EffectOpcode query, int index = 0);

    int channels;
    bool active = false;
    EffectRecord* record = nullptr;
};
