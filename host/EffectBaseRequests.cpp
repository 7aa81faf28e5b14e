// The requests that EffectBase sends to the host.
#include "host/EffectBase.h"

std::intptr_t EffectBase::requestHost(HostOpcode opcode, std::intptr_t fallback, std::int32_t index,
                                      std::intptr_t value, void* ptr, float opt)
{
    if (hostCallback == nullptr)
        return fallback;
    return hostCallback(&record, static_cast<std::int32_t>(opcode), index, value, ptr, opt);
}

void EffectBase::setParameterAndNotify(std::int32_t index, float value)
{
    // The host hears of the value only once it has taken effect.
    setParameterValue(index, value);
    requestHost(HostOpcode::ParameterChanged, 0, index, 0, nullptr, value);
}

std::int32_t EffectBase::hostVersion()
{
    // A host that answers 0 does not know the question: the oldest version.
    const std::intptr_t answer = requestHost(HostOpcode::VersionQuery, 1);
    return answer == 0 ? 1 : static_cast<std::int32_t>(answer);
}

std::int32_t EffectBase::hostCurrentId()
{
    return static_cast<std::int32_t>(requestHost(HostOpcode::CurrentIdQuery, 0));
}

void EffectBase::hostIdle()
{
    requestHost(HostOpcode::HostIdle, 0);
}

// The host answers 0 for a connected pin; value says which side is asked.
bool EffectBase::inputPinConnected(std::int32_t input)
{
    return requestHost(HostOpcode::PinConnectionQuery, 0, input, 0) == 0;
}

bool EffectBase::outputPinConnected(std::int32_t output)
{
    return requestHost(HostOpcode::PinConnectionQuery, 0, output, 1) == 0;
}
