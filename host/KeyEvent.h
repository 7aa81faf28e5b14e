// A key press or release handed to the editor, built from the host's
// opcode arguments: index is the character, the low byte of value the
// virtual key, and opt (truncated toward zero, low byte) the modifiers.
#pragma once

#include <cstdint>

struct KeyEvent {
    std::int32_t character;
    std::uint8_t virtualKey;
    std::uint8_t modifiers;
};
