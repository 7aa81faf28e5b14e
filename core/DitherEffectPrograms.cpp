// The effect's programs and chunks. Chunks are handed out by pointing into
// the program storage, which holds the programs in chunk form.
#include <vector>

#include "core/ChunkBytes.h"
#include "core/DitherEffect.h"
#include "core/EditorLink.h"
#include "core/FactoryBank.h"
#include "core/HexText.h"

void DitherEffect::storeProgram(std::int32_t program)
{
    programs->store(program);
}

void DitherEffect::loadProgram(std::int32_t program)
{
    // An audio call that starts meanwhile leaves the values, still flagged
    // as changed, for a later call.
    parameters->beginLoading();
    programs->load(program);
    showLoadedProgram(program);
    parameters->endLoading();
}

void DitherEffect::showLoadedProgram(std::int32_t program)
{
    if (editorLink == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < parameters->count(); ++i) {
        if (parameters->hasData(i)) {
            // The block as the set now holds it, in machine order.
            std::vector<std::uint8_t> data(static_cast<std::size_t>(parameters->dataSize(i)));
            parameters->getData(i, data.data(), parameters->dataSize(i), 0);
            editorLink->setParameterData(i, data.data(), parameters->dataSize(i), 0);
        } else if (const std::uint8_t* slot = programs->slot(program, i)) {
            // The value as the program holds it: on its step, as imports settle it.
            editorLink->showParameter(i, readFloatMsbFirst(slot));
        }
    }
}

void DitherEffect::selectProgram(std::int32_t program)
{
    if (program < 0 || program >= programCount) {
        return;
    }
    storeProgram(programIndex);
    loadProgram(program);
    programIndex = program;
}

void DitherEffect::renameProgram(char* text)
{
    programs->rename(programIndex, text);
}

void DitherEffect::writeProgramName(char* text)
{
    programs->copyName(programIndex, text);
}

std::int32_t DitherEffect::exportChunk(void** dataOut, bool singleProgram)
{
    if (dataOut == nullptr) {
        return 0; // nowhere to put the address: nothing is handed out
    }
    storeProgram(programIndex);
    *dataOut = programs->programData(singleProgram ? programIndex : 0);
    return singleProgram ? programs->programSize() : programs->bankSize();
}

std::int32_t DitherEffect::importChunk(void* data, std::int32_t byteCount, bool singleProgram)
{
    // More bytes than the program (or the bank) holds are cut to what fits;
    // a null pointer or a negative count changes nothing. The current
    // program is stored first, so that what a shorter chunk leaves, and a
    // value the set refuses, keep the live values.
    storeProgram(programIndex);
    const std::int32_t first = singleProgram ? programIndex : 0;
    const std::int32_t count = singleProgram ? 1 : programs->programCount();
    const std::uint8_t* start = programs->programData(first);
    const std::vector<std::uint8_t> before(start,
                                           start + static_cast<std::size_t>(count) * programs->programSize());
    if (programs->copyIn(data, byteCount, programIndex, singleProgram)) {
        programs->settle(first, count, before.data());
        loadProgram(programIndex);
    }
    return 0;
}

void DitherEffect::loadFactoryBank()
{
    std::vector<std::uint8_t> bank(static_cast<std::size_t>(kBankChunkSize));
    decodeHexText(factoryBankText, bank.data(), bank.size());
    importChunk(bank.data(), kBankChunkSize, false);
}
