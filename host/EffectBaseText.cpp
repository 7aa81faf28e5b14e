// The value-to-text helpers: every text fits 8 characters and its NUL.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/EffectBase.h"

namespace {

constexpr int kTextBudget = 8;
constexpr char kOverRangeText[] = " Huge!  ";
constexpr char kMinusInfinityText[] = "  -oo   ";
// Largest magnitudes whose integer part still fits the budget, with and
// without the minus sign.
constexpr double kLargestNegativeMagnitude = 9999999.0;
constexpr double kLargestPositive = 99999999.0;
constexpr std::int32_t kIntegerOverRange = 100000000;
constexpr std::int32_t kIntegerUnderRange = -9999999;
// 10^n for the fraction digits; at least the digit and the point come first.
constexpr double kPowersOfTen[kTextBudget - 1] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0};

void copyText(const char* from, char* text)
{
    std::memcpy(text, from, kTextBudget + 1);
}

// The digit of x's units place, truncated toward zero.
char unitsDigit(double x)
{
    return static_cast<char>('0' + static_cast<int>(std::fmod(x, 10.0)));
}

} // namespace

void EffectBase::decibelsToText(float value, char* text)
{
    if (!(value > 0.0f)) {
        copyText(kMinusInfinityText, text);
        return;
    }
    floatToText(static_cast<float>(20.0 * std::log10(static_cast<double>(value))), text);
}

void EffectBase::hertzToText(float samples, char* text)
{
    if (samples == 0.0f) {
        floatToText(0.0f, text);
        return;
    }
    floatToText(static_cast<float>(static_cast<double>(sampleRate()) / samples), text);
}

void EffectBase::millisecondsToText(float samples, char* text)
{
    floatToText(static_cast<float>(samples * 1000.0 / sampleRate()), text);
}

// Digits are truncated, never rounded, and come from the float as stored.
// Integer parts too long for the budget with their point (8 digits, or a
// sign and 7 digits) are written without the point. NaN and infinities
// take the over-range text.
void EffectBase::floatToText(float value, char* text)
{
    const bool negative = value < 0.0f;
    const double magnitude = std::fabs(static_cast<double>(value));
    if (!(magnitude <= (negative ? kLargestNegativeMagnitude : kLargestPositive))) {
        copyText(kOverRangeText, text);
        return;
    }

    // Integer digits, least significant first.
    char integerDigits[kTextBudget];
    int integerCount = 0;
    const int integerRoom = negative ? kTextBudget - 1 : kTextBudget;
    double i = std::floor(magnitude);
    do {
        integerDigits[integerCount++] = unitsDigit(i);
        i *= 0.1;
    } while (i >= 1.0 && integerCount < integerRoom);

    int length = 0;
    if (negative)
        text[length++] = '-';
    while (integerCount > 0)
        text[length++] = integerDigits[--integerCount];
    if (length < kTextBudget)
        text[length++] = '.';

    const int fractionCount = kTextBudget - length;
    double f = std::fmod(magnitude, 1.0) * kPowersOfTen[fractionCount];
    for (int d = kTextBudget - 1; d >= length; --d) {
        text[d] = f > 0.0 ? unitsDigit(f) : '0';
        f *= 0.1;
    }
    text[kTextBudget] = '\0';
}

// Values below -9999999 would need 9 characters: they take the over-range
// text, as floatToText does for its negative values out of range.
void EffectBase::integerToText(std::int32_t value, char* text)
{
    if (value >= kIntegerOverRange || value < kIntegerUnderRange) {
        copyText(kOverRangeText, text);
        return;
    }
    char scratch[16];
    std::snprintf(scratch, sizeof scratch, "%7d", value);
    scratch[kTextBudget] = '\0';
    std::strcpy(text, scratch);
}
