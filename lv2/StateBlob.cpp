/*
 * Decides whether saved bytes form a complete effect bank, checking every program's parameter
 * values and name before the bank is accepted.
 */
#include "lv2/StateBlob.h"

#include <cstring>

#include "core/ChunkBytes.h"
#include "core/ChunkLayout.h"

namespace {

constexpr std::size_t valueBytes = 4;

bool isProgram(const std::uint8_t* program)
{
    for (std::size_t i = 0; i < kDitherParameterCount; ++i) {
        float value = readFloatMsbFirst(program + i * valueBytes);
        if (!(value >= 0.0f && value <= 1.0f)) // false for NaN as well
            return false;
    }
    // The name must have its terminating zero inside its own field.
    return std::memchr(program + kProgramNameOffset, 0, kProgramNameSize) != nullptr;
}

} // namespace

bool isEffectBank(const void* bytes, std::size_t size)
{
    // The exact size comes first because the program checks read at fixed offsets.
    if (!bytes || size != kBankChunkSize)
        return false;
    const auto* bank = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t k = 0; k < kDitherProgramCount; ++k)
        if (!isProgram(bank + k * kProgramChunkSize))
            return false;
    return true;
}
