// The effect's version, written once: the about panel shows it whole, the
// record's version field carries its first number.
#pragma once

#include <cstdint>

constexpr char kEffectVersionText[] = "1.0.2";

// The whole number that a version text starts with.
constexpr std::int32_t leadingNumber(const char* text)
{
    std::int32_t number = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        number = number * 10 + (*text - '0');
    return number;
}

constexpr std::int32_t kEffectVersionNumber = leadingNumber(kEffectVersionText); // 1
