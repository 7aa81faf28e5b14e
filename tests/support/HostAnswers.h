// What the tests' hosts answer: the host version (kHostVersion) to the
// version question, and which pins are connected.
#pragma once

#include <cstdint>

#include "host/EffectRecord.h"
#include "tools/testhost/TestHost.h"

// For TestHost::answerWith: a host whose pins from connectedPins on are not
// connected (1), among the inputs only or among the outputs too; every pin
// below, and every other request, answers 0.
std::intptr_t answerWithPins(const HostRequest& request, std::int32_t connectedPins, bool outputsToo);

// A bare host callback: the host version to the version question, 0 (pins
// connected) to everything else.
std::intptr_t quietHost(EffectRecord* record, std::int32_t opcode, std::int32_t index, std::intptr_t value,
                        void* ptr, float opt);
