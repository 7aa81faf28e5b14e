/*
 * Raises real signals in the test process and checks that Interruption::check turns them into an
 * exception, and that the old handlers return when the guard's scope ends.
 */
#include <csignal>
#include <gtest/gtest.h>

#include "tools/stipple/Interruption.h"
#include "tools/stipple/ToolError.h"

namespace {

void (*currentHandler(int signal))(int)
{
    // With a null new action sigaction only reads the current one.
    struct sigaction action = {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

TEST(Interruption, TurnsEachSignalIntoARefusalWithTheShellsStatusAndRestoresTheHandler)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        void (*before)(int) = currentHandler(signal);
        {
            Interruption interruption;
            EXPECT_NO_THROW(Interruption::check());
            // Without the guard's handler this would end the test program.
            std::raise(signal);
            try {
                Interruption::check();
                ADD_FAILURE() << "signal " << signal << " went unnoticed";
            } catch (const Interrupted& interrupted) {
                // For SIGINT, signal 2, the status is 130.
                EXPECT_EQ(interrupted.exitStatus(), 128 + signal);
            }
        }
        EXPECT_EQ(currentHandler(signal), before);
    }
    Interruption fresh;
    EXPECT_NO_THROW(Interruption::check()); // a new run starts uninterrupted
}

} // namespace
