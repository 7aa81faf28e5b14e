// The three parameters as a host sees them through the record: values,
// names, units, value texts and text entry, and what bad input does.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/DitherParameters.h"
#include "support/OpenEffect.h"

namespace {

class ParametersThroughTheRecord : public OpenEffect {
  protected:
    std::string text(EffectOpcode opcode, std::int32_t index)
    {
        char buffer[64];
        std::strcpy(buffer, "untouched");
        dispatch(opcode, index, 0, buffer);
        return buffer;
    }

    std::string valueText(std::int32_t index) { return text(EffectOpcode::ParameterTextQuery, index); }

    std::intptr_t enter(std::int32_t index, const char* typed)
    {
        char buffer[64];
        std::strcpy(buffer, typed);
        return dispatch(EffectOpcode::ParameterTextEntry, index, 0, buffer);
    }

    float value(std::int32_t index) { return TestHost::getParameter(record, index); }
};

TEST_F(ParametersThroughTheRecord, AfterMainShowProgramDefault)
{
    struct Expected {
        const char* name;
        float value;
        const char* text;
    };
    const Expected expected[] = {
        {"NullGuard", 0.0f, "off"}, {"Mode", 0.0f, "off"}, {"Quant", 1.0f / 3.0f, "16 bit"}};
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(text(EffectOpcode::ParameterNameQuery, i), expected[i].name);
        EXPECT_EQ(text(EffectOpcode::ParameterUnitQuery, i), "");
        EXPECT_EQ(valueText(i), expected[i].text);
        EXPECT_FLOAT_EQ(value(i), expected[i].value);
    }
    for (std::int32_t outside : {3, -1, 1000}) {
        EXPECT_EQ(value(outside), 0.0f);
        EXPECT_EQ(text(EffectOpcode::ParameterNameQuery, outside), "untouched");
        EXPECT_EQ(text(EffectOpcode::ParameterUnitQuery, outside), "untouched");
        EXPECT_EQ(valueText(outside), "untouched");
    }
}

TEST_F(ParametersThroughTheRecord, HostValuesSnapToStepsAndShowAsTexts)
{
    struct Case {
        std::int32_t index;
        float sent;
        float readBack;
        const char* text;
    };
    const Case cases[] = {
        {2, 0.4f, 1.0f / 3.0f, "16 bit"},
        {2, 0.1f, 0.0f, "8 bit"},
        {2, 0.6f, 2.0f / 3.0f, "20 bit"},
        {2, 0.9f, 1.0f, "24 bit"},
        {2, 0.5f, 2.0f / 3.0f, "20 bit"},
        {2, -0.5f, -1.0f / 3.0f, "8 bit"}, // unclamped: step -1
        {0, 0.5f, 1.0f, "on"},
        {0, 0.49f, 0.0f, "off"},
        {1, 1.0f, 1.0f, "on"},
        {1, 7.0f, 7.0f, "on"}, // unclamped: 7 in parameter units
        {1, -1.0f, -1.0f, "off"},
        // "Quant" at and above the top band reads as it plays: 24 bits.
        {2, 1.2f, 4.0f / 3.0f, "24 bit"},
        {2, 1.5f, 5.0f / 3.0f, "24 bit"},
        {2, 1.0e5f, 1.0e5f, "24 bit"},
        {2, -1.0e5f, -1.0e5f, "8 bit"},
    };
    for (const Case& c : cases) {
        TestHost::setParameter(record, c.index, c.sent);
        EXPECT_FLOAT_EQ(value(c.index), c.readBack) << c.index << " " << c.sent;
        EXPECT_EQ(valueText(c.index), c.text) << c.index << " " << c.sent;
    }

    TestHost::setParameter(record, 3, 1.0f); // no such parameter: nothing changes
    EXPECT_EQ(value(3), 0.0f);
}

// A typed number is clamped to the range and snapped to the steps as a value
// from the host is, so the host reads back a step and its text.
TEST_F(ParametersThroughTheRecord, TextEntryStoresClampedNumbersOnTheirSteps)
{
    struct Case {
        std::int32_t index;
        const char* typed;
        float readBack;
        const char* text;
    };
    const Case cases[] = {
        {2, "0,5", 1.0f / 3.0f, "16 bit"}, {2, "2.5", 1.0f, "24 bit"}, {2, "2.49", 2.0f / 3.0f, "20 bit"},
        {2, "7", 1.0f, "24 bit"},          {2, "-1", 0.0f, "8 bit"},   {0, "0.7", 1.0f, "on"},
        {0, "0.4", 0.0f, "off"},           {1, " 1", 1.0f, "on"},      {2, "inf", 1.0f, "24 bit"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(enter(c.index, c.typed), 1) << c.typed;
        EXPECT_EQ(value(c.index), c.readBack) << c.typed;
        EXPECT_EQ(valueText(c.index), c.text) << c.typed;
    }
}

// The host's text is only read: a read-only one (a string literal, which
// lives in a read-only page) is taken as well, commas and all.
TEST_F(ParametersThroughTheRecord, TextEntryNeverWritesTheHostsText)
{
    static const char kTyped[] = "0,7";
    EXPECT_EQ(dispatch(EffectOpcode::ParameterTextEntry, 0, 0, const_cast<char*>(kTyped)), 1);
    EXPECT_STREQ(kTyped, "0,7");
    EXPECT_EQ(value(0), 1.0f);
    char typed[] = "2,6";
    EXPECT_EQ(dispatch(EffectOpcode::ParameterTextEntry, 2, 0, typed), 1);
    EXPECT_STREQ(typed, "2,6");
    EXPECT_EQ(valueText(2), "24 bit");
}

// Every value text is written whole and terminated, whatever value the
// parameter holds: the buffer is filled with non-zero bytes first.
TEST_F(ParametersThroughTheRecord, EveryValueTextIsTerminated)
{
    for (float sent : {0.0f, 1.0f / 3.0f, 1.0f, 7.0f / 6.0f, 1.5f, 1000.0f, -0.5f, -1000.0f}) {
        for (std::int32_t index = 0; index < 3; ++index) {
            TestHost::setParameter(record, index, sent);
            char buffer[32];
            std::memset(buffer, 'x', sizeof buffer);
            dispatch(EffectOpcode::ParameterTextQuery, index, 0, buffer);
            const void* end = std::memchr(buffer, '\0', 9);
            ASSERT_NE(end, nullptr) << index << " " << sent;
            EXPECT_GT(static_cast<const char*>(end) - buffer, 1) << index << " " << sent;
            EXPECT_EQ(buffer[9], 'x') << index << " " << sent; // nothing past the text's budget
        }
    }
}

TEST_F(ParametersThroughTheRecord, TextWithoutANumberChangesNothing)
{
    TestHost::setParameter(record, ParamQuant, 2.0f / 3.0f);
    for (const char* typed : {"", "abc", "bit", "nan", "-nan", ",", "."}) {
        EXPECT_EQ(enter(2, typed), 1) << typed;
        EXPECT_FLOAT_EQ(value(ParamQuant), 2.0f / 3.0f) << typed;
    }
    EXPECT_EQ(enter(7, "1"), 1); // no such parameter
    EXPECT_EQ(value(7), 0.0f);
}

// Values an integer conversion cannot take are ignored: the parameter keeps
// the value it had. Other values outside 0 to 1 stay unclamped.
TEST_F(ParametersThroughTheRecord, NotANumberInfiniteAndHugeValuesAreIgnored)
{
    TestHost::setParameter(record, ParamQuant, 1.0f);
    TestHost::setParameter(record, ParamNullGuard, 1.0f);
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {std::nanf(""), -std::nanf(""), inf, -inf, 1.0e30f, -3.0e9f, 2.0e9f,
                      std::numeric_limits<float>::max()}) {
        for (std::int32_t i : {0, 2}) {
            TestHost::setParameter(record, i, bad);
            EXPECT_FLOAT_EQ(value(i), 1.0f) << bad;
        }
        EXPECT_EQ(valueText(ParamQuant), "24 bit");
    }
    TestHost::setParameter(record, ParamNullGuard,
                           -1.0e6f); // large, but a whole number of steps fits an integer
    EXPECT_FLOAT_EQ(value(ParamNullGuard), -1.0e6f);
}

TEST_F(ParametersThroughTheRecord, NullTextPointersChangeNothing)
{
    for (EffectOpcode opcode : {EffectOpcode::ProgramRename, EffectOpcode::ProgramNameQuery,
                                EffectOpcode::ParameterUnitQuery, EffectOpcode::ParameterTextQuery,
                                EffectOpcode::ParameterNameQuery, EffectOpcode::VendorTextQuery}) {
        for (std::int32_t index = 0; index < 3; ++index) {
            dispatch(opcode, index, 0, nullptr);
        }
    }
    EXPECT_EQ(dispatch(EffectOpcode::ParameterTextEntry, 2, 0, nullptr), 1);
    EXPECT_EQ(dispatch(EffectOpcode::VendorTextQuery, 0, 0, nullptr), 0);
    char name[64] = {};
    dispatch(EffectOpcode::ProgramNameQuery, 0, 0, name);
    EXPECT_STREQ(name, "Default");
    EXPECT_FLOAT_EQ(value(ParamQuant), 1.0f / 3.0f);
}

} // namespace
