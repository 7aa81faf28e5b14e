/*
 * Plays the host's side of the conversation with an effect. Effects get a plain function as
 * callback, which finds the TestHost object through one global pointer that the constructor sets
 * and the destructor clears. Each request that finds a host is logged, then answered by the
 * handler if there is one, else from the table of fixed answers; one mutex guards all three. Calls
 * to the effect go straight through the record's function pointers, without that lock.
 */
#include "tools/testhost/TestHost.h"

#include <atomic>

#include "host/HostVersion.h"

namespace {
std::atomic<TestHost*> currentHost{nullptr};
}

TestHost::TestHost(EffectSource source) : source(source)
{
    // Entered before the pointer is published, because from then on a request may read the table.
    answers[static_cast<std::int32_t>(HostOpcode::VersionQuery)] = kHostVersion;
    currentHost.store(this);
}

TestHost::~TestHost()
{
    TestHost* self = this;
    // Clears the pointer only while it still names this host; if a later TestHost has replaced it,
    // the exchange fails and that one stays current.
    currentHost.compare_exchange_strong(self, nullptr);
}

void TestHost::answer(HostOpcode opcode, std::intptr_t result)
{
    std::lock_guard<std::mutex> lock(mutex);
    answers[static_cast<std::int32_t>(opcode)] = result;
}

void TestHost::answerWith(std::function<std::intptr_t(const HostRequest&)> newHandler)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Once set, a handler overrides the table for every opcode, VersionQuery included; an empty
    // function brings the fixed answers back.
    handler = std::move(newHandler);
}

std::vector<HostRequest> TestHost::requests() const
{
    std::lock_guard<std::mutex> lock(mutex);
    // A copy, so the caller can walk through it while further requests are being logged.
    return log;
}

std::vector<HostRequest> TestHost::requestsWith(HostOpcode opcode) const
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<HostRequest> found;
    for (const HostRequest& request : log)
        if (request.opcode == static_cast<std::int32_t>(opcode))
            found.push_back(request);
    return found;
}

void TestHost::clearRequests()
{
    std::lock_guard<std::mutex> lock(mutex);
    log.clear();
}

EffectRecord* TestHost::open()
{
    EffectEntry entry = effectEntry(source);
    return entry ? entry(callback()) : nullptr;
}

std::intptr_t TestHost::close(EffectRecord* record)
{
    return dispatch(record, EffectOpcode::CloseInstance);
}

std::intptr_t TestHost::dispatch(EffectRecord* record, std::int32_t opcode, std::int32_t index,
                                 std::intptr_t value, void* ptr, float opt)
{
    return record->dispatchEntry(record, opcode, index, value, ptr, opt);
}

std::intptr_t TestHost::dispatch(EffectRecord* record, EffectOpcode opcode, std::int32_t index,
                                 std::intptr_t value, void* ptr, float opt)
{
    return dispatch(record, static_cast<std::int32_t>(opcode), index, value, ptr, opt);
}

void TestHost::setParameter(EffectRecord* record, std::int32_t index, float value)
{
    record->setParameterEntry(record, index, value);
}

float TestHost::getParameter(EffectRecord* record, std::int32_t index)
{
    return record->getParameterEntry(record, index);
}

void TestHost::processOverwriting(EffectRecord* record, float** inputs, float** outputs, std::int32_t frames)
{
    record->processOverwritingEntry(record, inputs, outputs, frames);
}

void TestHost::processAccumulating(EffectRecord* record, float** inputs, float** outputs, std::int32_t frames)
{
    record->processAccumulatingEntry(record, inputs, outputs, frames);
}

HostCallback TestHost::callback()
{
    return &TestHost::onRequest;
}

std::intptr_t TestHost::onRequest(EffectRecord* record, std::int32_t opcode, std::int32_t index,
                                  std::intptr_t value, void* ptr, float opt)
{
    TestHost* host = currentHost.load();
    // A request that comes when no host exists gets 0 and is not logged.
    if (!host)
        return 0;
    const HostRequest request{record, opcode, index, value, ptr, opt};
    std::function<std::intptr_t(const HostRequest&)> decide;
    std::intptr_t fixed = 0;
    {
        // The handler is copied under the lock, so answerWith may replace it while the copy runs.
        // Holding the lock during the call would hang as soon as the effect, called by the
        // handler, sent another request. An opcode without an entry is answered with 0.
        std::lock_guard<std::mutex> lock(host->mutex);
        host->log.push_back(request);
        decide = host->handler;
        auto found = host->answers.find(opcode);
        if (found != host->answers.end())
            fixed = found->second;
    }
    // The handler runs outside the lock: it may call back into the effect.
    return decide ? decide(request) : fixed;
}
