// Descriptors and current values of an effect's parameters, with the flags
// that tell the audio side which values changed since it last looked.
//
// Threads: the writers (setPlain, setNormalized, setData, markAllChanged) and
// program loading run on the host's user-interface thread, or whichever thread
// the host sets parameters on; takePlain, takeData, isChanged and
// pendingChanges run on the audio thread. No locks: a writer stores the value
// and then raises the changed flag with an atomic exchange (release); the
// taker clears the flag with an atomic exchange (acquire) and only then reads
// the value. So a value written while the audio side takes it is either read
// by that take or leaves the flag raised for the next one, and pendingChanges
// moves only on a flag's real 0 -> 1 or 1 -> 0 transition.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/ParameterInfo.h"

class ParameterSet {
  public:
    explicit ParameterSet(std::int32_t count);
    virtual ~ParameterSet();
    ParameterSet(const ParameterSet&) = delete;
    ParameterSet& operator=(const ParameterSet&) = delete;

    // Ignores a value that is not a number or whose magnitude exceeds
    // kPlainLimit (see accepts). Any other value is stored as given, in or
    // out of range.
    virtual void setPlain(std::int32_t index, float value);
    virtual float takePlain(std::int32_t index);
    virtual float getPlain(std::int32_t index);
    // Snaps to the parameter's steps; not clamped to 0..1.
    virtual void setNormalized(std::int32_t index, float value);
    // A plain value moved to the parameter's nearest step, halves up: the
    // same snap setNormalized makes, for a value given in parameter units.
    // Continuous parameters take the value as it is.
    float snapPlain(std::int32_t index, float value) const;
    virtual float getNormalized(std::int32_t index);
    // Block copies refuse (copy nothing) a null pointer, a negative length or
    // offset, or a range past the parameter's dataSize.
    virtual void setData(std::int32_t index, const void* source, std::int32_t length, std::int32_t offset);
    virtual void takeData(std::int32_t index, void* destination, std::int32_t length, std::int32_t offset);
    virtual void getData(std::int32_t index, void* destination, std::int32_t length, std::int32_t offset);
    virtual void addParameter(std::int32_t index, float value, float minimum, float maximum, float step,
                              const char* label, const char* name, std::int32_t automatable,
                              std::int32_t tracked, std::int32_t dataSize);

    bool isChanged(std::int32_t index) const;
    void markAllChanged();
    float plainToNormalized(std::int32_t index, float value) const;
    float normalizedToPlain(std::int32_t index, float value) const;
    bool hasData(std::int32_t index) const;
    std::int32_t dataSize(std::int32_t index) const;

    std::int32_t count() const { return parameterCount; }
    // The descriptor of a valid index, or null.
    const ParameterInfo* info(std::int32_t index) const;
    std::int32_t pendingChanges() const { return pending.load(std::memory_order_acquire); }

    // Program loading brackets its writes with these, so that an audio call
    // which starts meanwhile leaves the values for a later call.
    void beginLoading();
    void endLoading(); // never goes below 0
    std::int32_t loadingDepth() const { return loading.load(std::memory_order_acquire); }

    // Largest plain magnitude a parameter accepts. It keeps value + 0.5 and
    // its integer part well inside a 32-bit integer, and it keeps a whole
    // number of steps exact through its normalised float: a saved value is
    // k / stepCount rounded to 24 bits, and up to 2^22 steps the two spare
    // bits still bring it back to k on import (from about 6.3 million steps
    // of a 3-step parameter it would land on a neighbour), so that a chunk
    // exported, imported and exported again stays byte-identical.
    static constexpr float kPlainLimit = 4194304.0f; // 2^22
    // Whether setPlain takes a value: false for NaN and beyond kPlainLimit.
    static bool accepts(float plain) { return plain >= -kPlainLimit && plain <= kPlainLimit; }

  private:
    bool isValid(std::int32_t index) const { return index >= 0 && index < parameterCount; }
    bool isBlockRange(std::int32_t index, const void* pointer, std::int32_t length,
                      std::int32_t offset) const;
    void markChanged(std::int32_t index);
    void acknowledge(std::int32_t index);

    std::unique_ptr<ParameterInfo[]> infos;
    std::unique_ptr<std::unique_ptr<std::uint8_t[]>[]> buffers; // null except for parameters with data
    std::int32_t parameterCount;
    std::atomic<std::int32_t> pending{0};
    std::atomic<std::int32_t> loading{0};
};
