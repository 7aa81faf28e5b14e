#include "tools/stipple/Interruption.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <iterator>

namespace {

// Set by the signal handler, read by the run; a lock-free atomic is one of
// the few things a handler may touch. 0: no signal.
std::atomic<int> arrived{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

constexpr int caughtSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[std::size(caughtSignals)];

extern "C" void onSignal(int signal)
{
    arrived.store(signal, std::memory_order_relaxed);
}

} // namespace

Interrupted::Interrupted(int signal)
    : ToolError(std::string("interrupted (") + strsignal(signal) + "); no file was written"), number(signal)
{
}

Interruption::Interruption()
{
    arrived.store(0, std::memory_order_relaxed);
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
    if (int signal = arrived.load(std::memory_order_relaxed))
        throw Interrupted(signal);
}
