/*
 * Saves the effect's bank chunk and current program number as two properties in the host's state,
 * and loads them back. restore() fetches both and checks key, type, size and range before it
 * touches the effect, then ends by setting applyAll, which applyControls() reads in the next
 * run().
 */
#include <cstring>

#include "lv2/StateBlob.h"
#include "lv2/StippleInstance.h"

LV2_State_Status StippleInstance::save(LV2_State_Store_Function store, LV2_State_Handle handle) noexcept
{
    // The keys are 0 when the host gave no URID map.
    if (!urids.bank)
        return LV2_STATE_ERR_NO_FEATURE;
    try {
        std::vector<std::uint8_t> bank = host.exportChunk(false);
        std::int32_t program = host.currentProgram();
        const std::uint32_t flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        LV2_State_Status status = store(handle, urids.bank, bank.data(), bank.size(), urids.atomChunk, flags);
        if (status != LV2_STATE_SUCCESS)
            return status;
        return store(handle, urids.program, &program, sizeof program, urids.atomInt, flags);
    } catch (...) {
        // The effect handed out a chunk of the wrong size, or memory ran out.
        return LV2_STATE_ERR_UNKNOWN;
    }
}

LV2_State_Status StippleInstance::restore(LV2_State_Retrieve_Function retrieve,
                                          LV2_State_Handle handle) noexcept
{
    if (!urids.bank)
        return LV2_STATE_ERR_NO_FEATURE;
    std::size_t bankSize = 0, programSize = 0;
    std::uint32_t bankType = 0, programType = 0, bankFlags = 0, programFlags = 0;
    const void* bank = retrieve(handle, urids.bank, &bankSize, &bankType, &bankFlags);
    const void* programData = retrieve(handle, urids.program, &programSize, &programType, &programFlags);
    if (!bank || !programData)
        return LV2_STATE_ERR_NO_PROPERTY;
    if (bankType != urids.atomChunk || programType != urids.atomInt)
        return LV2_STATE_ERR_BAD_TYPE;
    // Stays -1 when the size is wrong, so the range check below refuses it too.
    std::int32_t program = -1;
    if (programSize == sizeof program)
        std::memcpy(&program, programData, sizeof program);
    if (program < 0 || program >= host.programCount() || !isEffectBank(bank, bankSize))
        return LV2_STATE_ERR_UNKNOWN;
    try {
        const auto* bytes = static_cast<const std::uint8_t*>(bank);
        // Copied before the effect is touched, so running out of memory here changes nothing.
        std::vector<std::uint8_t> chunk(bytes, bytes + bankSize);
        // The program first, then the bank, which replaces all four
        // programs and loads the current one: the bytes stay as saved.
        host.selectProgram(program);
        host.importChunk(chunk);
    } catch (...) {
        return LV2_STATE_ERR_UNKNOWN;
    }
    // The array applied still holds values from before the bank came in; comparing alone would
    // skip a port that has not moved.
    applyAll = true;
    return LV2_STATE_SUCCESS;
}
