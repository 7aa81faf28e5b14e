// Rung 4: parameter values from the host, including -0.0, values just
// outside the range, NaN and the infinities, and typed texts with garbage;
// after each the consistency rule is checked: the text, the engine and the
// saved state agree.
#include <cmath>
#include <cstring>
#include <limits>

#include "tools/validate/Consistency.h"
#include "tools/validate/Ladder.h"

namespace {

// Draws a parameter and a route for each step and stops at the first fault. One route in three
// sends a float from the first table, the others type a text from the second or one made by
// garbage(). One instance goes through all the steps, so each starts from what the earlier ones
// left. The draws share the context's generator, so changing a table's length or their order
// changes what a seed replays.
constexpr int kSteps = 60;

// 0.49999997 is the last float below 0.5, and 2097152.25 is 2^21 plus 0.25, the finest step a
// float has there.
const float kValues[] = {-0.0f,
                         0.0f,
                         -0.1f,
                         1.1f,
                         0.5f,
                         0.49999997f,
                         1.0f / 6.0f,
                         0.5f / 3.0f,
                         5.0f / 6.0f,
                         1.0f / 3.0f,
                         1.2f,
                         1.5f,
                         -2.0f,
                         1.0e5f,
                         2097152.25f,
                         1.0e30f,
                         std::numeric_limits<float>::quiet_NaN(),
                         -std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::denorm_min()};

// 1e40 and the long run of nines exceed the largest float, about 3.4e38; 0x1p-1 is 0.5 in
// hexadecimal.
const char* const kTexts[] = {
    "0.7",    "0,5",        "-0",        "-0.0",      "2.5",
    "2,49",   "1e40",       "-1e40",     "nan",       "-nan",
    "inf",    "-inf",       "",          ",",         ".",
    "0x1p-1", " 1",         "1 bit",     "24 bit",    "on",
    "off",    "3,,5",       "0.5.5",     "-",         "+1",
    "1e-45",  "0.16666666", "0.1666667", "0.8333333", "99999999999999999999999999999999999999999999"};

std::string garbage(std::mt19937& random)
{
    // Bytes start at 1 so that no zero can end the text early where it is read as a C string.
    std::uniform_int_distribution<int> length(0, 40), kind(0, 3), byte(1, 255);
    const char pieces[] = "0123456789.,-+eE xn";
    // The array is 19 characters and a closing zero, so sizeof is 20 and the last index drawn is
    // 18.
    std::uniform_int_distribution<std::size_t> piece(0, sizeof pieces - 2);
    std::string text(static_cast<std::size_t>(length(random)), ' ');
    for (char& c : text)
        c = kind(random) == 0 ? static_cast<char>(byte(random)) : pieces[piece(random)];
    return text;
}

// With == a NaN would differ from itself and -0.0 would equal 0.0, so the bytes are compared.
bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

RungResult runParameterRung(RungContext& context)
{
    Instance effect(context.host);
    if (!effect.opened())
        return RungResult::fail("no effect");
    std::uniform_int_distribution<std::int32_t> parameter(0, kParameterCount - 1);
    std::uniform_int_distribution<std::size_t> value(0, std::size(kValues) - 1),
        text(0, std::size(kTexts) - 1);
    std::uniform_int_distribution<int> route(0, 2);
    for (int step = 0; step < kSteps * context.options.rounds; ++step) {
        const std::int32_t index = parameter(context.random);
        std::string what;
        const int way = route(context.random);
        if (way == 0) {
            const float sent = kValues[value(context.random)];
            const float before = effect.get(index);
            effect.set(index, sent);
            what = "the value " + std::to_string(sent);
            // Only NaN and the infinities must leave the old bits in place; finite values such as
            // 1.1 are left to the consistency check below.
            if (!std::isfinite(sent) && !sameBits(effect.get(index), before))
                return RungResult::fail(what + " for parameter " + std::to_string(index) + " changed it");
        } else {
            const std::string typed = way == 1 ? kTexts[text(context.random)] : garbage(context.random);
            const std::string written = effect.typeText(index, typed);
            if (!written.empty())
                return RungResult::fail(written);
            what = "the text \"" + typed + "\"";
        }
        const std::string fault = checkConsistency(context.host, effect, step % 4 == 0);
        if (!fault.empty())
            return RungResult::fail("after " + what + " for parameter " + std::to_string(index) + ": " +
                                    fault);
    }
    return RungResult::pass();
}
