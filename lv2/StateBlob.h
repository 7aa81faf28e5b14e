// The check that a saved state passes before any of it reaches the effect,
// so that a damaged or foreign blob is refused whole, changing nothing.
#pragma once

#include <cstddef>

// A bank chunk as the effect hands it out: four programs, each three
// normalised values from 0 to 1 (floats, most significant byte first) and a
// name field with its terminator.
bool isEffectBank(const void* bytes, std::size_t size);
