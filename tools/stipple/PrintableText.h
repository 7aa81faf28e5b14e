// Text that comes from a file (a program name in a state chunk) may hold
// anything; printed as it is, control characters would move the cursor or
// change the terminal's state.
#pragma once

#include <string>

// text with every control character written as \xNN.
std::string printable(const std::string& text);

// "1 frame", "2 frames": a count with its noun in the right number.
std::string countOf(unsigned long long count, const std::string& noun);
