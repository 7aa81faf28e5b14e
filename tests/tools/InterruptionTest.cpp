#include <csignal>
#include <gtest/gtest.h>

#include "tools/stipple/Interruption.h"
#include "tools/stipple/ToolError.h"

namespace {

void (*currentHandler(int signal))(int)
{
    struct sigaction action = {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

TEST(Interruption, TurnsCtrlCIntoARefusalAndRestoresTheHandlerAfterwards)
{
    void (*before)(int) = currentHandler(SIGINT);
    {
        Interruption interruption;
        EXPECT_NO_THROW(Interruption::check());
        std::raise(SIGINT);
        EXPECT_THROW(Interruption::check(), ToolError);
    }
    EXPECT_EQ(currentHandler(SIGINT), before);
    Interruption fresh;
    EXPECT_NO_THROW(Interruption::check()); // a new run starts uninterrupted
}

} // namespace
