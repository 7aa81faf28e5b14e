/*
 * Supplies canned host replies, one set adjustable by pin count and one fixed.
 */
#include "HostAnswers.h"

#include "host/HostOpcode.h"
#include "host/HostVersion.h"

std::intptr_t answerWithPins(const HostRequest& request, std::int32_t connectedPins, bool outputsToo)
{
    switch (static_cast<HostOpcode>(request.opcode)) {
    case HostOpcode::VersionQuery:
        return kHostVersion;
    case HostOpcode::PinConnectionQuery: {
        const bool counted = outputsToo || request.value == 0; // value 0 asks about an input
        // With connectedPins 1, input 0 answers 0 and input 1 answers 1; output 1 answers 1 only
        // if outputsToo is set.
        return counted && request.index >= connectedPins ? 1 : 0;
    }
    default:
        return 0;
    }
}

std::intptr_t quietHost(EffectRecord*, std::int32_t opcode, std::int32_t, std::intptr_t, void*, float)
{
    return opcode == static_cast<std::int32_t>(HostOpcode::VersionQuery) ? kHostVersion : 0;
}
