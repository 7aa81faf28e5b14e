// The version the hosts of this project answer to the effect's version
// question (the test host, the command-line tool, the tests' callbacks).
// Any non-zero answer lets the effect open; a host answering 0 gets none.
#pragma once

#include <cstdint>

constexpr std::int32_t kHostVersion = 2400;
