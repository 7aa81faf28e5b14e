#include "tools/stipple/Interruption.h"

#include <atomic>
#include <csignal>
#include <iterator>

#include "tools/stipple/ToolError.h"

namespace {

// Set by the signal handler, read by the run; a lock-free atomic is one of
// the few things a handler may touch.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

constexpr int caughtSignals[] = {SIGINT, SIGTERM};
struct sigaction previous[std::size(caughtSignals)];

extern "C" void onSignal(int)
{
    interrupted.store(true, std::memory_order_relaxed);
}

} // namespace

Interruption::Interruption()
{
    interrupted.store(false, std::memory_order_relaxed);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(caughtSignals); ++i)
        sigaction(caughtSignals[i], &action, &previous[i]);
}

Interruption::~Interruption()
{
    for (std::size_t i = 0; i < std::size(caughtSignals); ++i)
        sigaction(caughtSignals[i], &previous[i], nullptr);
}

void Interruption::check()
{
    if (interrupted.load(std::memory_order_relaxed))
        throw ToolError("interrupted; no file was written");
}
