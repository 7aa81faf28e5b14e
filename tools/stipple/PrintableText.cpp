/*
 * Prepares text and counts for messages.
 */
#include "tools/stipple/PrintableText.h"

#include <cstdio>

std::string printable(const std::string& text)
{
    std::string shown;
    // Unsigned, so that bytes from 0x80 up, as in UTF-8, are not taken for control characters.
    for (unsigned char c : text) {
        // Escaping the backslash too keeps a literal \x1B in the text distinct from an escaped
        // byte.
        if (c < 0x20 || c == 0x7F || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

std::string countOf(unsigned long long count, const std::string& noun)
{
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}
