// The effect's three parameters as a host drives them through the record:
// their indices and the normalised values of their steps.
#pragma once

namespace EffectParameters {

enum Index : int { NullGuard = 0, Mode = 1, Quant = 2, Count = 3 };

// "Quant" has four steps; the normalised value k / quantSteps selects the
// k-th word length.
inline constexpr int wordLengths[] = {8, 16, 20, 24};
inline constexpr int quantSteps = 3;

} // namespace EffectParameters
