#include "lv2/StateBlob.h"

#include <cstring>

#include "core/ChunkBytes.h"
#include "driver/EffectParameters.h"
#include "driver/PluginHost.h"

namespace {

constexpr std::size_t programCount = PluginHost::bankChunkSize / PluginHost::programChunkSize;
constexpr std::size_t valueBytes = 4;
constexpr std::size_t nameOffset = EffectParameters::Count * valueBytes;
constexpr std::size_t nameSize = PluginHost::programChunkSize - nameOffset;
static_assert(programCount * PluginHost::programChunkSize == PluginHost::bankChunkSize);

bool isProgram(const std::uint8_t* program)
{
    for (std::size_t i = 0; i < EffectParameters::Count; ++i) {
        float value = readFloatMsbFirst(program + i * valueBytes);
        if (!(value >= 0.0f && value <= 1.0f)) // false for NaN as well
            return false;
    }
    return std::memchr(program + nameOffset, 0, nameSize) != nullptr;
}

} // namespace

bool isEffectBank(const void* bytes, std::size_t size)
{
    if (!bytes || size != PluginHost::bankChunkSize)
        return false;
    const auto* bank = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t k = 0; k < programCount; ++k)
        if (!isProgram(bank + k * PluginHost::programChunkSize))
            return false;
    return true;
}
