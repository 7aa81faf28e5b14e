// The consistency rule every host relies on: what the host sees (value and
// text), what the engine plays and what a saved and restored state brings
// back agree, and a saved state comes back byte for byte.
#pragma once

#include <string>

#include "tools/validate/Instance.h"

// Empty when the rule holds for the effect as it stands; otherwise what
// broke it. Reading the engine plays audio through the effect (see
// readEngine); without it only texts, values and saved states are compared.
std::string checkConsistency(TestHost& host, const Instance& effect, bool readTheEngine);
