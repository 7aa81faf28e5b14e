/*
 * Fills the record through which a host reaches an effect, and gives the virtual operations
 * defaults that do nothing, answer zero or empty text, or store a value. State lives in two
 * places: sample rate, block size and current program are kept in the object's fields, while the
 * identifier, channel counts, qualities, latency and capability bits are written straight into the
 * record. The capability switches all go through setFlag.
 */
#include "host/EffectBase.h"

#include "host/EditorBase.h"
#include "host/EffectEntries.h"
#include "host/EffectVersion.h"

namespace {

// Characters N, o, E, f from the most significant byte: the identifier of
// an effect that has not chosen its own.
constexpr std::int32_t kDefaultEffectId = 0x4E6F4566;
// This rate and the block size below are what sampleRate() and blockSize() answer until the apply
// operations store others.
constexpr float kDefaultSampleRate = 44100.0f;
constexpr std::int32_t kDefaultBlockSize = 1024;

// Writes only the terminator, so one byte of room is enough; a null pointer is ignored.
void writeEmptyText(char* text)
{
    if (text != nullptr)
        text[0] = '\0';
}

} // namespace

EffectBase::EffectBase(HostCallback hostCallback, std::int32_t programCount, std::int32_t parameterCount)
    : sampleRateHz(kDefaultSampleRate), editor(nullptr), hostCallback(hostCallback),
      programCount(programCount), parameterCount(parameterCount), programIndex(0),
      blockFrames(kDefaultBlockSize), record{}
{
    // The record starts zeroed, so what is not assigned here, the capability flags included,
    // begins at 0.
    record.magic = kRecordMagic;
    record.dispatchEntry = effectDispatchEntry;
    record.processAccumulatingEntry = effectProcessAccumulatingEntry;
    record.setParameterEntry = effectSetParameterEntry;
    record.getParameterEntry = effectGetParameterEntry;
    record.programCount = programCount;
    record.parameterCount = parameterCount;
    record.inputCount = 1;
    record.outputCount = 2;
    record.rateRatio = 1.0f;
    // The way back from the record to the object, since the host holds only the record's address.
    record.object = this;
    record.effectId = kDefaultEffectId;
    record.version = kEffectVersionNumber;
    record.processOverwritingEntry = effectProcessOverwritingEntry;
}

// The derived effect's part is already gone when the editor is deleted, so an editor's destructor
// must not rely on it. Nothing else may delete an attached editor, because its destructor leaves
// this pointer set.
EffectBase::~EffectBase()
{
    delete editor;
}

void EffectBase::setParameterValue(std::int32_t, float) {}

float EffectBase::getParameterValue(std::int32_t)
{
    return 0.0f;
}

void EffectBase::processOverwriting(float**, float**, std::int32_t) {}

void EffectBase::onOpen() {}

void EffectBase::onClose() {}

std::int32_t EffectBase::currentProgram()
{
    return programIndex;
}

// The index is stored as given, without a check against programCount; an override that looks up a
// program by it has to check the range.
void EffectBase::selectProgram(std::int32_t program)
{
    programIndex = program;
}

void EffectBase::renameProgram(char* text)
{
    writeEmptyText(text);
}

void EffectBase::writeProgramName(char* text)
{
    writeEmptyText(text);
}

void EffectBase::writeParameterUnit(std::int32_t, char* text)
{
    writeEmptyText(text);
}

void EffectBase::writeParameterText(std::int32_t, char* text)
{
    writeEmptyText(text);
}

void EffectBase::writeParameterName(std::int32_t, char* text)
{
    writeEmptyText(text);
}

float EffectBase::meterLevel()
{
    return 0.0f;
}

// Leaves the caller's pointer unwritten, so the count of 0 is the only valid answer to go by.
std::int32_t EffectBase::exportChunk(void**, bool)
{
    return 0;
}

std::int32_t EffectBase::importChunk(void*, std::int32_t, bool)
{
    return 0;
}

// An override should still call this or set sampleRateHz itself, or sampleRate() keeps answering
// the old rate.
void EffectBase::applySampleRate(float rate)
{
    sampleRateHz = rate;
}

void EffectBase::applyBlockSize(std::int32_t frames)
{
    blockFrames = frames;
}

void EffectBase::deactivate() {}

void EffectBase::activate() {}

void EffectBase::assignUniqueId(std::int32_t id)
{
    record.effectId = id;
}

void EffectBase::setInputCount(std::int32_t count)
{
    record.inputCount = count;
}

void EffectBase::setOutputCount(std::int32_t count)
{
    record.outputCount = count;
}

void EffectBase::enableMeter(bool on)
{
    setFlag(FlagHasMeter, on);
}

void EffectBase::enableClipIndicator(bool on)
{
    setFlag(FlagClipIndicator, on);
}

void EffectBase::enableMono(bool on)
{
    setFlag(FlagMonoCapable, on);
}

void EffectBase::enableOverwriting(bool on)
{
    setFlag(FlagCanOverwrite, on);
}

void EffectBase::enableChunkPrograms(bool on)
{
    setFlag(FlagChunkPrograms, on);
}

void EffectBase::setLiveQuality(std::int32_t quality)
{
    record.liveQuality = quality;
}

void EffectBase::setOfflineQuality(std::int32_t quality)
{
    record.offlineQuality = quality;
}

void EffectBase::setInitialLatency(std::int32_t samples)
{
    record.initialLatency = samples;
}

float EffectBase::sampleRate()
{
    return sampleRateHz;
}

std::int32_t EffectBase::blockSize()
{
    return blockFrames;
}

// Other bits keep their state: with flags at 5, clearing 4 leaves 1, and then setting 2 gives 3.
// Repeating a call changes nothing. EditorBase's constructor also comes through here to show
// FlagHasEditor.
void EffectBase::setFlag(std::int32_t flag, bool on)
{
    if (on)
        record.flags |= flag;
    else
        record.flags &= ~flag;
}
