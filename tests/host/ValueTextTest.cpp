// The value-to-text helpers: exact texts, truncation rather than rounding,
// and never more than 8 characters and the NUL.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "host/ExtendedEffectBase.h"

namespace {

// Checks the effect base's value-to-text helpers in two ways. A table of cases goes through run,
// which picks the helper to call on a plain TextEffect, and the text is compared along with the
// bytes around its end. A second test overrides floatToText and sampleRate to show that the unit
// converters go through these virtual methods. TextEffect does no processing, as the tests here
// only need an object to call the helpers on.
class TextEffect : public ExtendedEffectBase {
  public:
    TextEffect() : ExtendedEffectBase(nullptr, 1, 1) {}
    void processAccumulating(float**, float**, std::int32_t) override {}
};

enum class Helper { Float, Integer, Decibels, Hertz, Milliseconds };

struct TextCase {
    Helper helper;
    // A double holds each int32 and each float exactly. A float would not do: 99999999 would round
    // to 100000000 and turn a case that fits into one that does not.
    double value;
    const char* text;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The limit is 8 characters, sign and point included. So -3.25 keeps five decimals, 1234567 has
// room for its point, 10000000 fills the space with digits, and -10000000 would need 9 and gives
// the overflow text. 0.7 as a float is slightly below 0.7, so cutting gives 0.699999. The Hertz
// and Milliseconds rows rest on a sample rate of 44100: 44100 / 100 = 441 and 441 * 1000 / 44100 =
// 10.
const TextCase kCases[] = {
    {Helper::Float, 0.0, "0.000000"},
    {Helper::Float, -0.0, "0.000000"},
    {Helper::Float, 1.5, "1.500000"},
    {Helper::Float, -3.25, "-3.25000"},
    {Helper::Float, 123.456, "123.4560"},
    {Helper::Float, 1234567.0, "1234567."},
    {Helper::Float, -123456.0, "-123456."},
    {Helper::Float, 0.1, "0.100000"},
    {Helper::Float, 0.7, "0.699999"},
    {Helper::Float, -0.5, "-0.50000"},
    {Helper::Float, 9999999.0, "9999999."},
    {Helper::Float, 1.0e9, " Huge!  "},
    {Helper::Float, -2.0e7, " Huge!  "},
    {Helper::Float, -10000000.0, " Huge!  "},
    {Helper::Float, 100000000.0, " Huge!  "},
    // Integer parts too long for their point: the digits alone.
    {Helper::Float, 10000000.0, "10000000"},
    {Helper::Float, 99999992.0, "99999992"}, // the largest float below 10^8
    {Helper::Float, -1000000.0, "-1000000"},
    {Helper::Float, -9999999.0, "-9999999"},
    {Helper::Float, kNaN, " Huge!  "},
    {Helper::Float, kInfinity, " Huge!  "},
    {Helper::Float, -kInfinity, " Huge!  "},
    {Helper::Decibels, 1.0, "0.000000"},
    {Helper::Decibels, 0.5, "-6.02059"},
    {Helper::Decibels, 0.0, "  -oo   "},
    {Helper::Decibels, -1.0, "  -oo   "},
    {Helper::Decibels, kNaN, "  -oo   "},
    {Helper::Hertz, 100.0, "441.0000"},
    {Helper::Hertz, 0.0, "0.000000"},
    {Helper::Milliseconds, 441.0, "10.00000"},
    {Helper::Integer, 5, "      5"},
    {Helper::Integer, -42, "    -42"},
    {Helper::Integer, 12345678, "12345678"},
    {Helper::Integer, 99999999, "99999999"},
    {Helper::Integer, 100000000, " Huge!  "},
    {Helper::Integer, std::numeric_limits<std::int32_t>::max(), " Huge!  "},
    {Helper::Integer, -9999999, "-9999999"},
    // "%7d" would need 9 characters here.
    {Helper::Integer, -10000000, " Huge!  "},
    {Helper::Integer, std::numeric_limits<std::int32_t>::min(), " Huge!  "},
};

void run(EffectBase& effect, const TextCase& c, char* text)
{
    // Narrowed for the float helpers only; the Integer case converts c.value itself and so keeps
    // its last digit. The Integer rows must stay within int32, as a conversion from outside that
    // range is undefined.
    const auto value = static_cast<float>(c.value);
    switch (c.helper) {
    case Helper::Float:
        effect.floatToText(value, text);
        break;
    case Helper::Integer:
        effect.integerToText(static_cast<std::int32_t>(c.value), text);
        break;
    case Helper::Decibels:
        effect.decibelsToText(value, text);
        break;
    case Helper::Hertz:
        effect.hertzToText(value, text);
        break;
    case Helper::Milliseconds:
        effect.millisecondsToText(value, text);
        break;
    }
}

} // namespace

TEST(ValueText, EveryHelperWritesItsTextWithinNineBytes)
{
    TextEffect effect;
    for (const TextCase& c : kCases) {
        char text[16];
        // The filler marks the bytes a helper did not touch, and makes a missing NUL visible
        // instead of leaving it to whatever was on the stack.
        std::memset(text, '#', sizeof text);
        run(effect, c, text);
        // Looks for the NUL at indexes 0 to 8. The assertion ends the test if there is none, since
        // the string comparison below would otherwise read on past the text.
        const void* end = std::memchr(text, '\0', 9);
        ASSERT_NE(nullptr, end) << c.text;
        EXPECT_STREQ(c.text, text) << static_cast<int>(c.helper) << " of " << c.value;
        // Indexes 9 to 15 must still hold the filler, which catches a helper that writes a short
        // text but touches bytes beyond the ninth.
        for (std::size_t i = 9; i < sizeof text; ++i)
            EXPECT_EQ('#', text[i]) << c.text;
    }
}

TEST(ValueText, ConvertersFormatThroughTheVirtualFloatToTextAndSampleRate)
{
    // Keeps the value handed to floatToText before any formatting, so the converters' arithmetic
    // can be checked as a number.
    class Overriding : public TextEffect {
      public:
        void floatToText(float value, char* text) override
        {
            received = value;
            std::strcpy(text, "own");
        }
        float sampleRate() override { return 48000.0f; }
        float received = 0.0f;
    } effect;
    char text[16];
    effect.decibelsToText(10.0f, text);
    EXPECT_STREQ("own", text);
    // 20 * log10(10) = 20.
    EXPECT_EQ(20.0f, effect.received);
    effect.hertzToText(100.0f, text);
    // 48000 / 100 = 480; the base's rate of 44100 would give 441, so this shows that the
    // overriding sampleRate was asked.
    EXPECT_EQ(480.0f, effect.received);
    effect.millisecondsToText(480.0f, text);
    // 480 * 1000 / 48000 = 10.
    EXPECT_EQ(10.0f, effect.received);
}
