/*
 * Walks the host's feature list once to find the URID map and the options, then searches the
 * options for the largest block length. The options can only be interpreted through the map, so
 * without it the default length stays.
 */
#include "lv2/HostFeatures.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>

namespace {

// The option's value as a count of frames, or 0 when it holds none.
std::int64_t framesOf(const LV2_Options_Option& option, LV2_URID intType, LV2_URID longType)
{
    // Type and size must both match before the value is read through a typed pointer.
    if (option.type == intType && option.size == sizeof(std::int32_t) && option.value)
        return *static_cast<const std::int32_t*>(option.value);
    if (option.type == longType && option.size == sizeof(std::int64_t) && option.value)
        return *static_cast<const std::int64_t*>(option.value);
    return 0;
}

} // namespace

HostFeatures HostFeatures::read(const LV2_Feature* const* features)
{
    HostFeatures found;
    // Held until the loop ends, since the map may follow the options in the list.
    const LV2_Options_Option* options = nullptr;
    for (const LV2_Feature* const* feature = features; feature && *feature; ++feature) {
        if (std::strcmp((*feature)->URI, LV2_URID__map) == 0)
            found.map = static_cast<LV2_URID_Map*>((*feature)->data);
        else if (std::strcmp((*feature)->URI, LV2_OPTIONS__options) == 0)
            options = static_cast<const LV2_Options_Option*>((*feature)->data);
    }
    if (found.map && !found.map->map)
        found.map = nullptr;
    if (!found.map || !options)
        return found;
    LV2_URID maxBlockKey = found.map->map(found.map->handle, LV2_BUF_SIZE__maxBlockLength);
    LV2_URID intType = found.map->map(found.map->handle, LV2_ATOM__Int);
    LV2_URID longType = found.map->map(found.map->handle, LV2_ATOM__Long);
    for (const LV2_Options_Option* option = options; option->key != 0; ++option) {
        if (option->context != LV2_OPTIONS_INSTANCE || option->key != maxBlockKey)
            continue;
        std::int64_t frames = framesOf(*option, intType, longType);
        // Zero or negative lengths keep the default. The cap is applied in 64 bits, before
        // narrowing to int: 65536 becomes 16384.
        if (frames > 0)
            found.maxBlockFrames = static_cast<int>(std::min<std::int64_t>(frames, largestMaxBlock));
    }
    return found;
}
