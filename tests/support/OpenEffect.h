// Fixture for end-to-end tests: a test host with one effect opened through
// the entry point, closed again at the end of the test.
#pragma once

#include <gtest/gtest.h>

#include "tools/testhost/TestHost.h"

class OpenEffect : public ::testing::Test {
  protected:
    explicit OpenEffect(EffectSource source = defaultEffectSource()) : host(source) {}

    void SetUp() override
    {
        record = host.open();
        ASSERT_NE(record, nullptr) << "the entry point created no effect";
    }

    void TearDown() override
    {
        if (record) {
            EXPECT_EQ(host.close(record), 1);
        }
    }

    std::intptr_t dispatch(EffectOpcode opcode, std::int32_t index = 0, std::intptr_t value = 0,
                           void* ptr = nullptr, float opt = 0.0f)
    {
        return TestHost::dispatch(record, opcode, index, value, ptr, opt);
    }

    TestHost host;
    EffectRecord* record = nullptr;
};
