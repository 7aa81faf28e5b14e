// An effect whose requests to the host are noted (opcode and index), for
// tests of what the editor side reports to the host: begin-edit and end-edit
// requests above all. It handles no audio.
#pragma once

#include <cstdint>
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

    std::vector<Request> requests;

  private:
    static std::intptr_t noteRequest(EffectRecord* record, std::int32_t opcode, std::int32_t index,
                                     std::intptr_t /*value*/, void* /*ptr*/, float /*opt*/)
    {
        auto* self = static_cast<RecordingEffect*>(static_cast<EffectBase*>(record->object));
        self->requests.emplace_back(static_cast<HostOpcode>(opcode), index);
        return 0;
    }
};
