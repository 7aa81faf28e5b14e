// An effect whose requests to the host are noted (opcode and index), for
// tests of what the editor side reports to the host: begin-edit, end-edit and
// idle requests above all. A hook can run inside each idle request, as a host
// does that sends its own editor tick from there. It handles no audio.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "host/ExtendedEffectBase.h"
#include "host/HostOpcode.h"

class RecordingEffect : public ExtendedEffectBase {
  public:
    using Request = std::pair<HostOpcode, std::int32_t>; // opcode, index

    RecordingEffect() : ExtendedEffectBase(&RecordingEffect::noteRequest, 1, 3) {}

    void processAccumulating(float** /*inputs*/, float** /*outputs*/, std::int32_t /*frameCount*/) override {}

    // The requests of one kind, in order.
    std::vector<std::int32_t> indicesOf(HostOpcode opcode) const
    {
        std::vector<std::int32_t> indices;
        for (const Request& request : requests) {
            if (request.first == opcode)
                indices.push_back(request.second);
        }
        return indices;
    }

    // How many requests of one kind were made.
    int countOf(HostOpcode opcode) const { return static_cast<int>(indicesOf(opcode).size()); }

    std::vector<Request> requests;
    std::function<void()> duringIdle; // run inside each idle request

  private:
    static std::intptr_t noteRequest(EffectRecord* record, std::int32_t opcode, std::int32_t index,
                                     std::intptr_t /*value*/, void* /*ptr*/, float /*opt*/)
    {
        auto* self = static_cast<RecordingEffect*>(static_cast<EffectBase*>(record->object));
        self->requests.emplace_back(static_cast<HostOpcode>(opcode), index);
        if (opcode == static_cast<std::int32_t>(HostOpcode::HostIdle) && self->duringIdle)
            self->duringIdle();
        return 0;
    }
};
