// What the effect asks of the host, opcode by opcode: only activation asks
// anything (which of its pins are connected); every other opcode, the
// parameter entries and the audio calls send no request at all.
#include <string>
#include <vector>

#include "support/OpenEffect.h"

namespace {

using RequestsThroughTheRecord = OpenEffect;

TEST_F(RequestsThroughTheRecord, OnlyActivationAsksTheHost)
{
    for (std::int32_t opcode = -1; opcode <= 69; ++opcode) {
        if (opcode == static_cast<std::int32_t>(EffectOpcode::CloseInstance))
            continue; // destroys the effect; asks nothing either (see the test below)
        for (std::intptr_t value : {0, 1}) {
            SCOPED_TRACE("opcode " + std::to_string(opcode) + " value " + std::to_string(value));
            // Zeroed memory serves every pointer argument: an empty text, a
            // text buffer, a place for an address, an arrangement of 0 channels.
            std::vector<std::uint8_t> scratch(512, 0), second(512, 0);
            const std::intptr_t argument =
                opcode == static_cast<std::int32_t>(EffectOpcode::ArrangementChange)
                    ? reinterpret_cast<std::intptr_t>(second.data())
                    : value;
            host.clearRequests();
            TestHost::dispatch(record, opcode, 0, argument, scratch.data(), 0.0f);
            const std::vector<HostRequest> sent = host.requests();
            const bool activation =
                opcode == static_cast<std::int32_t>(EffectOpcode::ActiveChange) && value != 0;
            if (!activation) {
                EXPECT_TRUE(sent.empty());
                continue;
            }
            // Activation after the arrangement row rebuilds; either way it
            // counts the pins: inputs 0 and 1, then outputs 0 and 1.
            ASSERT_EQ(sent.size(), 4u);
            for (std::size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(sent[i].opcode, static_cast<std::int32_t>(HostOpcode::PinConnectionQuery));
                EXPECT_EQ(sent[i].record, record);
                EXPECT_EQ(sent[i].index, static_cast<std::int32_t>(i % 2));
                EXPECT_EQ(sent[i].value, static_cast<std::intptr_t>(i / 2));
            }
        }
    }
}

TEST_F(RequestsThroughTheRecord, CloseAsksNothing)
{
    host.clearRequests();
    EXPECT_EQ(host.close(record), 1);
    record = nullptr;
    EXPECT_TRUE(host.requests().empty());
}

} // namespace
