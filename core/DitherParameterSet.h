// The effect's three parameters: the silence gate, the noise level and the
// target word length.
#pragma once

#include <cstdint>

#include "core/DitherParameters.h"
#include "core/ParameterSet.h"

class DitherParameterSet : public ParameterSet {
  public:
    DitherParameterSet();
    ~DitherParameterSet() override;
};
