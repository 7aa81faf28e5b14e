// An effect for the editor-base tests whose host callback counts the idle
// requests and can run a hook inside one, as a host does that sends its own
// editor tick from there. It handles no audio.
#pragma once

#include <cstdint>
#include <functional>

#include "host/ExtendedEffectBase.h"
#include "host/HostOpcode.h"

class IdleHostEffect : public ExtendedEffectBase {
  public:
    IdleHostEffect() : ExtendedEffectBase(&IdleHostEffect::answerRequest, 1, 3) {}

    void processAccumulating(float** /*inputs*/, float** /*outputs*/, std::int32_t /*frameCount*/) override {}

    int idleRequests = 0;
    std::function<void()> duringIdle; // run inside each idle request

  private:
    static std::intptr_t answerRequest(EffectRecord* record, std::int32_t opcode, std::int32_t /*index*/,
                                       std::intptr_t /*value*/, void* /*ptr*/, float /*opt*/)
    {
        auto* self = static_cast<IdleHostEffect*>(static_cast<EffectBase*>(record->object));
        if (opcode == static_cast<std::int32_t>(HostOpcode::HostIdle)) {
            ++self->idleRequests;
            if (self->duringIdle)
                self->duringIdle();
        }
        return 0;
    }
};
