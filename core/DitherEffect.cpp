// The effect's lifecycle: construction, initialisation, destruction, and the
// host answers that belong to no other concern.
#include "core/DitherEffect.h"

#include <cstdio>
#include <cstring>
#include <thread>

#include "core/EditorLink.h"
#include "host/EditorBase.h"

namespace {

constexpr std::int32_t kPluginCategory = 4; // an effect that changes the signal's resolution
constexpr char kVendorName[] = "Varnholt";

} // namespace

DitherEffect::DitherEffect(HostCallback hostCallback)
    : ExtendedEffectBase(hostCallback, kProgramCount, kDitherParameterCount)
{
    programIndex = 0;
    record.effectId = kEffectId;
    record.inputCount = 2;
    record.outputCount = 2;
    enableMono(true);
    enableOverwriting(true);
    enableChunkPrograms(true);
}

DitherEffect::~DitherEffect()
{
    // A running audio call ends first; the flag is read afresh each pass.
    while (busy.load(std::memory_order_acquire)) {
        std::this_thread::yield();
    }
    programs.reset();
    parameters.reset();
    delete editor;
    editor = nullptr;
    editorLink = nullptr;
    processor.reset();
}

std::int32_t DitherEffect::initialize()
{
    parameters = std::make_unique<DitherParameterSet>();
    createEditor();
    programs = std::make_unique<ProgramStorage>(*parameters, programCount);
    for (std::int32_t k = 0; k < programCount; ++k) {
        storeProgram(k);
        char name[ProgramStorage::kNameSize];
        std::snprintf(name, sizeof name, "Init %d", k + 1);
        programs->rename(k, name);
    }
    loadFactoryBank();
    activate();
    if (editor != nullptr) {
        selectProgram(0); // shows program 0 in the editor
    }
    return 1;
}

// The editor attaches itself, which sets FlagHasEditor (flags 0x039); where
// the platform has no editor the flags stay 0x038.
void DitherEffect::createEditor()
{
    editorLink = createDitherEditor(*this, *parameters);
}

void DitherEffect::forwardInfoLines(const char* first, const char* second, const char* third)
{
    if (editorLink != nullptr) {
        editorLink->setInfoLines(first, second, third);
    }
}

std::int32_t DitherEffect::pluginCategory()
{
    return kPluginCategory;
}

bool DitherEffect::writeVendorString(char* text)
{
    if (text == nullptr) {
        return false;
    }
    std::memcpy(text, kVendorName, sizeof kVendorName);
    return true;
}
