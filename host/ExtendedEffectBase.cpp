// The neutral defaults of the operations that ExtendedEffectBase adds.
#include "host/ExtendedEffectBase.h"

namespace {

// This is the answer of pluginCategory while FlagInstrument is set.
constexpr std::int32_t kInstrumentCategory = 2;
constexpr std::int32_t kUnknownCategory = 0;
constexpr std::int32_t kInterfaceVersion = 2200;
// A negative value stands apart from program 0, which a plain 0 could be taken for.
constexpr std::int32_t kNoMidiProgram = -1;

} // namespace

// This level has no fields of its own to set up, so all three arguments go straight to the base.
ExtendedEffectBase::ExtendedEffectBase(HostCallback hostCallback, std::int32_t programCount,
                                       std::int32_t parameterCount)
    : EffectBase(hostCallback, programCount, parameterCount)
{
}

// The result is null for an effect without an editor, so callers must test it.
EditorBase* ExtendedEffectBase::attachedEditor()
{
    return editor;
}

std::int32_t ExtendedEffectBase::receiveEvents(void*)
{
    return 0;
}

bool ExtendedEffectBase::canAutomate(std::int32_t)
{
    // The index is not looked at: an effect with parameters that must not be automated has to
    // override this.
    return true;
}

bool ExtendedEffectBase::parameterFromText(std::int32_t, char*)
{
    // The text is neither read nor changed. An override must handle a null text itself, since
    // dispatch marks this opcode differently from the name queries.
    return false;
}

float ExtendedEffectBase::channelParameterValue(std::int32_t, std::int32_t)
{
    return 0.0f;
}

std::int32_t ExtendedEffectBase::programCategoryCount()
{
    // One category is reported even though writeProgramNameAt names no program in it by default.
    return 1;
}

bool ExtendedEffectBase::writeProgramNameAt(std::int32_t, std::int32_t, char*)
{
    return false;
}

bool ExtendedEffectBase::copyProgramTo(std::int32_t)
{
    return false;
}

// Ignoring the change does not show in the answer: dispatch returns 1 for both connection opcodes
// whatever happens here.
void ExtendedEffectBase::onInputConnected(std::int32_t, bool) {}

void ExtendedEffectBase::onOutputConnected(std::int32_t, bool) {}

bool ExtendedEffectBase::writeInputProperties(std::int32_t, void*)
{
    return false;
}

bool ExtendedEffectBase::writeOutputProperties(std::int32_t, void*)
{
    return false;
}

std::int32_t ExtendedEffectBase::pluginCategory()
{
    // The flag is read on each call, so a change through markAsInstrument shows in the next
    // answer. Flags of 0x110 give 2, and flags of 0x010 give 0.
    return (record.flags & FlagInstrument) != 0 ? kInstrumentCategory : kUnknownCategory;
}

void ExtendedEffectBase::enableAsync(bool on)
{
    // The bit sits in the record's flags field, which the host can read without a call.
    setFlag(FlagAsync, on);
}

void ExtendedEffectBase::enableExternalBuffer(bool on)
{
    setFlag(FlagExternalBuffer, on);
}

std::int32_t ExtendedEffectBase::currentPosition()
{
    return 0;
}

void* ExtendedEffectBase::destinationBuffer()
{
    return nullptr;
}

bool ExtendedEffectBase::onOfflineNotify(void*, std::int32_t, bool)
{
    return false;
}

bool ExtendedEffectBase::prepareOffline(void*, std::int32_t)
{
    return false;
}

bool ExtendedEffectBase::runOffline(void*, std::int32_t)
{
    return false;
}

std::int32_t ExtendedEffectBase::spareQueryOne()
{
    return 0;
}

std::int32_t ExtendedEffectBase::spareQueryTwo()
{
    return 0;
}

void ExtendedEffectBase::markAsInstrument(bool on)
{
    setFlag(FlagInstrument, on);
}

void ExtendedEffectBase::markNoTail(bool on)
{
    setFlag(FlagNoTail, on);
}

bool ExtendedEffectBase::processVariableBlock(void*)
{
    return false;
}

bool ExtendedEffectBase::applySpeakerArrangement(void*, void*)
{
    return false;
}

bool ExtendedEffectBase::writeSpeakerArrangement(void** inputOut, void** outputOut)
{
    // Each destination is tested by itself, so a caller may pass null for the side it does not
    // want. The other side still receives a null pointer along with the false answer.
    if (inputOut != nullptr)
        *inputOut = nullptr;
    if (outputOut != nullptr)
        *outputOut = nullptr;
    return false;
}

void ExtendedEffectBase::applyBlockSizeAndSampleRate(std::int32_t frames, float rate)
{
    // Both fields are written directly, without going through applyBlockSize or applySampleRate.
    // An effect that does work in those two, such as recomputing values from the rate, must
    // override this method as well.
    blockFrames = frames;
    sampleRateHz = rate;
}

bool ExtendedEffectBase::applyBypass(bool)
{
    return false;
}

bool ExtendedEffectBase::writeEffectName(char*)
{
    return false;
}

bool ExtendedEffectBase::writeErrorText(char*)
{
    return false;
}

bool ExtendedEffectBase::writeVendorString(char*)
{
    return false;
}

bool ExtendedEffectBase::writeProductString(char*)
{
    return false;
}

std::int32_t ExtendedEffectBase::vendorVersion()
{
    return 0;
}

std::int32_t ExtendedEffectBase::handleVendorRequest(std::int32_t, std::intptr_t, void*, float)
{
    return 0;
}

std::int32_t ExtendedEffectBase::supports(const char*)
{
    // Every capability gets 0, and the text is not read, so a null pointer does no harm in this
    // default.
    return 0;
}

void* ExtendedEffectBase::icon()
{
    return nullptr;
}

bool ExtendedEffectBase::moveView(std::int32_t, std::int32_t)
{
    return false;
}

std::int32_t ExtendedEffectBase::tailSize()
{
    return 0;
}

std::int32_t ExtendedEffectBase::onIdle()
{
    return 0;
}

bool ExtendedEffectBase::writeParameterProperties(std::int32_t, void*)
{
    return false;
}

bool ExtendedEffectBase::needsKeys()
{
    // Dispatch inverts this answer, so false reaches the host as 1.
    return false;
}

std::int32_t ExtendedEffectBase::interfaceVersion()
{
    return kInterfaceVersion;
}

std::int32_t ExtendedEffectBase::writeMidiProgramName(std::int32_t, void*)
{
    return 0;
}

std::int32_t ExtendedEffectBase::writeCurrentMidiProgram(std::int32_t, void*)
{
    // The answer is -1 here, while the name and category queries beside it answer 0.
    return kNoMidiProgram;
}

std::int32_t ExtendedEffectBase::writeMidiProgramCategory(std::int32_t, void*)
{
    return 0;
}

bool ExtendedEffectBase::midiProgramsChanged(std::int32_t)
{
    return false;
}

bool ExtendedEffectBase::writeMidiKeyName(std::int32_t, void*)
{
    return false;
}

bool ExtendedEffectBase::onBeginProgramLoad()
{
    return false;
}

bool ExtendedEffectBase::onEndProgramLoad()
{
    return false;
}
