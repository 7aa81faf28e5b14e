// The effect's three parameters: the silence gate, the noise level and the
// target word length.
#pragma once

#include <cstdint>

#include "core/ParameterSet.h"

enum DitherParameter : std::int32_t {
    ParamNullGuard = 0, // 0: silence gate off, 1: on
    ParamMode = 1,      // 0: normal noise level, 1: low
    ParamQuant = 2,     // 0..3: 8, 16, 20, 24 bits
};

constexpr std::int32_t kDitherParameterCount = 3;

class DitherParameterSet : public ParameterSet {
  public:
    DitherParameterSet();
    ~DitherParameterSet() override;
};
