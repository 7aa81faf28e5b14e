// The sizes of the chunks through which the host saves and restores the
// effect's state. A program chunk is each parameter's value as a float (most
// significant byte first) followed by the program's name field; a bank chunk
// is the four program chunks back to back. Read by the effect, its program
// storage, the command-line tool and the tests.
#pragma once

#include <cstdint>

#include "core/DitherParameters.h"

constexpr std::int32_t kDitherProgramCount = 4;
constexpr std::int32_t kProgramNameSize = 64;                                     // terminator included
constexpr std::int32_t kProgramNameOffset = kDitherParameterCount * 4;            // 12
constexpr std::int32_t kProgramChunkSize = kProgramNameOffset + kProgramNameSize; // 76 bytes
constexpr std::int32_t kBankChunkSize = kDitherProgramCount * kProgramChunkSize;  // 304 bytes
