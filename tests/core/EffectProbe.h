// A DitherEffect that lets tests read what the host cannot see: whether an
// audio call runs, its parameter set and its processor. It adds no
// virtual operation of its own, so it behaves exactly as the effect does.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/DitherEffect.h"
#include "support/HostAnswers.h"

class EffectProbe : public DitherEffect {
  public:
    explicit EffectProbe(HostCallback callback = quietHost) : DitherEffect(callback) {}

    bool isBusy() const { return busy.load(std::memory_order_acquire); }
    bool ready() const { return processorReady; }
    const BlockProcessor* currentProcessor() const { return processor.get(); }
    ParameterSet& parameterSet() const { return *parameters; }
};

// A probe made and initialised as main makes the effect.
EffectProbe* openProbe(HostCallback callback = quietHost);
