// Every request the effect sends: its packing, its answer's conversion,
// and its default when the host gave no callback.
#include <gtest/gtest.h>

#include "ProbeEffect.h"
#include "tools/testhost/TestHost.h"

namespace {

// Calls the effect's request methods and checks what arrives at the host's callback and what the
// caller gets back. A TestHost records the requests and supplies the answers, while a ProbeEffect
// built without a callback shows the defaults. One table serves both cases, so a row states the
// packing, the conversion and the fallback together. Separate tests cover requests where order
// matters: a refresh reads its field only after the host has replied, and a parameter is set
// before the host is told. TestHost is created before the effect so that it is there for as long
// as the effect can call it.
char buffer[16];
void* const kPtr = buffer;
int hostObject;
// Requests that return a pointer get this address as the host's integer answer and must hand back
// the same address.
const std::intptr_t kHostAddress = addressOf(&hostObject);

// One request: how to make it, the packed form the host must see from opcode to opt, the host's
// answer, and the results with and without a callback.
struct Request {
    const char* name;
    // Brings the different signatures to one type, so the rows fit in one table. Methods whose
    // result is not checked are followed by a comma and 0.
    std::intptr_t (*send)(ProbeEffect& effect);
    HostOpcode opcode;
    std::int32_t index;
    std::intptr_t value;
    void* ptr;
    float opt;
    std::intptr_t hostAnswer;
    // What the caller gets after conversion, which may differ from hostAnswer: notifyIoChanged
    // turns 3 into 1.
    std::intptr_t result;
    // Mostly 0, but a missing callback also means host version 1, pins reported as connected and
    // the effect's own block size.
    std::intptr_t withoutCallback;
};

using H = HostOpcode;
using E = ProbeEffect;
using A = std::intptr_t;

// Taking void* lets pointers to different object types convert implicitly, so the rows need no
// casts of their own.
std::intptr_t fromPointer(void* pointer)
{
    return addressOf(pointer);
}

// Pin answers are inverted: a host reply of 0 means connected and gives 1, while 5 gives 0. Input
// and output pins share an opcode and differ in value, 0 or 1. Yes-or-no requests turn non-zero
// replies into 1, even -9 and -1. hostVersion replaces 0 with 1. refreshBlockSize returns 1024,
// the effect's own field, and not the reply 64. The argument 3 of the previous and next plug
// queries is not sent at all. askOfflineStart(kPtr, 2, 3) puts 3 in index and 2 in value.
const Request kRequests[] = {
    {"hostVersion", [](E& e) -> A { return e.hostVersion(); }, H::VersionQuery, 0, 0, nullptr, 0, 2400, 2400,
     1},
    {"hostVersion of 0", [](E& e) -> A { return e.hostVersion(); }, H::VersionQuery, 0, 0, nullptr, 0, 0, 1,
     1},
    {"hostCurrentId", [](E& e) -> A { return e.hostCurrentId(); }, H::CurrentIdQuery, 0, 0, nullptr, 0, 42,
     42, 0},
    {"hostIdle", [](E& e) -> A { return e.hostIdle(), 0; }, H::HostIdle, 0, 0, nullptr, 0, 9, 0, 0},
    {"inputPinConnected", [](E& e) -> A { return e.inputPinConnected(1); }, H::PinConnectionQuery, 1, 0,
     nullptr, 0, 0, 1, 1},
    {"inputPinConnected refused", [](E& e) -> A { return e.inputPinConnected(1); }, H::PinConnectionQuery, 1,
     0, nullptr, 0, 1, 0, 1},
    {"outputPinConnected", [](E& e) -> A { return e.outputPinConnected(0); }, H::PinConnectionQuery, 0, 1,
     nullptr, 0, 5, 0, 1},
    {"subscribeEvents", [](E& e) -> A { return e.subscribeEvents(3), 0; }, H::EventsWanted, 0, 3, nullptr, 0,
     1, 0, 0},
    {"queryTimeInfo", [](E& e) -> A { return fromPointer(e.queryTimeInfo(0x200)); }, H::TimeInfoQuery, 0,
     0x200, nullptr, 0, kHostAddress, kHostAddress, 0},
    {"queryTempoAt", [](E& e) -> A { return e.queryTempoAt(99); }, H::TempoQuery, 0, 99, nullptr, 0, 1200000,
     1200000, 0},
    {"queryAutomatableCount", [](E& e) -> A { return e.queryAutomatableCount(); }, H::AutomatableCountQuery,
     0, 0, nullptr, 0, 16, 16, 0},
    {"queryParameterQuantization", [](E& e) -> A { return e.queryParameterQuantization(); },
     H::QuantizationQuery, 0, 0, nullptr, 0, 100, 100, 0},
    {"notifyIoChanged", [](E& e) -> A { return e.notifyIoChanged(); }, H::IoChangedNotice, 0, 0, nullptr, 0,
     3, 1, 0},
    {"requestIdle", [](E& e) -> A { return e.requestIdle(); }, H::IdleWanted, 0, 0, nullptr, 0, 0, 0, 0},
    {"sizeWindow", [](E& e) -> A { return e.sizeWindow(282, 161); }, H::WindowResize, 282, 161, nullptr, 0, 1,
     1, 0},
    {"refreshBlockSize", [](E& e) -> A { return e.refreshBlockSize(); }, H::BlockSizeQuery, 0, 0, nullptr, 0,
     64, 1024, 1024},
    {"queryInputLatency", [](E& e) -> A { return e.queryInputLatency(); }, H::InputLatencyQuery, 0, 0,
     nullptr, 0, 256, 256, 0},
    {"queryOutputLatency", [](E& e) -> A { return e.queryOutputLatency(); }, H::OutputLatencyQuery, 0, 0,
     nullptr, 0, 512, 512, 0},
    {"queryPreviousPlug", [](E& e) -> A { return fromPointer(e.queryPreviousPlug(3)); }, H::PreviousPlugQuery,
     0, 0, nullptr, 0, kHostAddress, kHostAddress, 0},
    {"queryNextPlug", [](E& e) -> A { return fromPointer(e.queryNextPlug(3)); }, H::NextPlugQuery, 0, 0,
     nullptr, 0, kHostAddress, kHostAddress, 0},
    {"queryReplaceOrAccumulate", [](E& e) -> A { return e.queryReplaceOrAccumulate(); },
     H::ReplaceOrAccumulateQuery, 0, 0, nullptr, 0, 2, 2, 0},
    {"queryProcessLevel", [](E& e) -> A { return e.queryProcessLevel(); }, H::ProcessLevelQuery, 0, 0,
     nullptr, 0, 2, 2, 0},
    {"queryAutomationState", [](E& e) -> A { return e.queryAutomationState(); }, H::AutomationStateQuery, 0,
     0, nullptr, 0, 4, 4, 0},
    {"askOfflineRead", [](E& e) -> A { return e.askOfflineRead(kPtr, 5, true); }, H::OfflineReadRequest, 1, 5,
     kPtr, 0, 7, 1, 0},
    {"askOfflineRead of output", [](E& e) -> A { return e.askOfflineRead(kPtr, 5, false); },
     H::OfflineReadRequest, 0, 5, kPtr, 0, 0, 0, 0},
    {"askOfflineWrite", [](E& e) -> A { return e.askOfflineWrite(kPtr, 6); }, H::OfflineWriteRequest, 0, 6,
     kPtr, 0, 1, 1, 0},
    {"askOfflineStart", [](E& e) -> A { return e.askOfflineStart(kPtr, 2, 3); }, H::OfflineStartRequest, 3, 2,
     kPtr, 0, 1, 1, 0},
    {"askOfflinePass", [](E& e) -> A { return e.askOfflinePass(); }, H::OfflinePassQuery, 0, 0, nullptr, 0,
     -9, 1, 0},
    {"askOfflineMetaPass", [](E& e) -> A { return e.askOfflineMetaPass(); }, H::OfflineMetaPassQuery, 0, 0,
     nullptr, 0, 0, 0, 0},
    {"announceOutputSampleRate", [](E& e) -> A { return e.announceOutputSampleRate(88200.0f), 0; },
     H::OutputSampleRateNotice, 0, 0, nullptr, 88200.0f, 1, 0, 0},
    {"queryInputArrangement", [](E& e) -> A { return fromPointer(e.queryInputArrangement()); },
     H::InputArrangementQuery, 0, 0, nullptr, 0, kHostAddress, kHostAddress, 0},
    {"queryOutputArrangement", [](E& e) -> A { return fromPointer(e.queryOutputArrangement()); },
     H::OutputArrangementQuery, 0, 0, nullptr, 0, kHostAddress, kHostAddress, 0},
    {"hostVendorText", [](E& e) -> A { return e.hostVendorText(buffer); }, H::VendorTextQuery, 0, 0, kPtr, 0,
     1, 1, 0},
    {"hostProductText", [](E& e) -> A { return e.hostProductText(buffer); }, H::ProductTextQuery, 0, 0, kPtr,
     0, 0, 0, 0},
    {"hostVendorVersion", [](E& e) -> A { return e.hostVendorVersion(); }, H::VendorVersionQuery, 0, 0,
     nullptr, 0, 1234, 1234, 0},
    {"sendVendorRequest", [](E& e) -> A { return e.sendVendorRequest(-4, 77, kPtr, 0.5f); }, H::VendorRequest,
     -4, 77, kPtr, 0.5f, -3, -3, 0},
    {"hostSupports", [](E& e) -> A { return e.hostSupports(buffer); }, H::CapabilityQuery, 0, 0, kPtr, 0, -1,
     1, 0},
    {"hostLanguage", [](E& e) -> A { return e.hostLanguage(); }, H::LanguageQuery, 0, 0, nullptr, 0, 3, 3, 0},
    {"openHostWindow", [](E& e) -> A { return fromPointer(e.openHostWindow(kPtr)); }, H::WindowOpenRequest, 0,
     0, kPtr, 0, kHostAddress, kHostAddress, 0},
    {"closeHostWindow", [](E& e) -> A { return e.closeHostWindow(kPtr); }, H::WindowCloseRequest, 0, 0, kPtr,
     0, 1, 1, 0},
    {"hostDirectory", [](E& e) -> A { return fromPointer(e.hostDirectory()); }, H::DirectoryQuery, 0, 0,
     nullptr, 0, kHostAddress, kHostAddress, 0},
    {"requestDisplayUpdate", [](E& e) -> A { return e.requestDisplayUpdate(); }, H::DisplayUpdateRequest, 0,
     0, nullptr, 0, 1, 1, 0},
    {"beginParameterEdit", [](E& e) -> A { return e.beginParameterEdit(2); }, H::EditBegin, 2, 0, nullptr, 0,
     1, 1, 0},
    {"endParameterEdit", [](E& e) -> A { return e.endParameterEdit(2); }, H::EditEnd, 2, 0, nullptr, 0, 0, 0,
     0},
    {"openFileSelector", [](E& e) -> A { return e.openFileSelector(kPtr); }, H::FileSelectorOpen, 0, 0, kPtr,
     0, 2, 1, 0},
};

} // namespace

// Checks each row in both directions with a new host and effect, so a leftover reply or request
// cannot affect the next row.
TEST(HostRequest, EveryRequestIsPackedAndItsAnswerConverted)
{
    for (const Request& request : kRequests) {
        SCOPED_TRACE(request.name);
        TestHost host(EffectSource::Linked);
        // Set before the effect exists, so the reply is in place when the request is made.
        host.answer(request.opcode, request.hostAnswer);
        ProbeLog log;
        ProbeEffect effect(log, TestHost::callback());

        EXPECT_EQ(request.result, request.send(effect));
        const std::vector<HostRequest> sent = host.requests();
        // The host was there before the effect was built, so a count of one also shows that
        // construction sends no request. As an ASSERT it guards the reads of sent[0] below.
        ASSERT_EQ(1u, sent.size());
        // The record's address is how the host tells which effect is calling.
        EXPECT_EQ(&effect.record, sent[0].record);
        EXPECT_EQ(static_cast<std::int32_t>(request.opcode), sent[0].opcode);
        EXPECT_EQ(request.index, sent[0].index);
        EXPECT_EQ(request.value, sent[0].value);
        EXPECT_EQ(request.ptr, sent[0].ptr);
        EXPECT_EQ(request.opt, sent[0].opt);
    }
}

TEST(HostRequest, WithoutACallbackEveryRequestAnswersItsDefault)
{
    for (const Request& request : kRequests) {
        ProbeLog log;
        // Leaving out the second argument gives the effect no callback, and each request must then
        // return its default without trying to call one.
        ProbeEffect effect(log);
        EXPECT_EQ(request.withoutCallback, request.send(effect)) << request.name;
    }
    ProbeLog log;
    ProbeEffect effect(log);
    // Tested apart from the table because its result is a float, which the integer columns could
    // not hold exactly in general.
    EXPECT_EQ(44100.0f, effect.refreshSampleRate());
}

TEST(HostRequest, RefreshReadsTheFieldsAfterTheHostHasAnswered)
{
    TestHost host(EffectSource::Linked);
    // Captured by reference and filled in once the effect exists. The handler follows it for the
    // two refresh queries, so the effect must not send either while it is being constructed.
    ExtendedEffectBase* self = nullptr;
    host.answerWith([&self](const HostRequest& request) -> std::intptr_t {
        // A host answers these by sending the new values as opcodes.
        if (request.opcode == static_cast<std::int32_t>(HostOpcode::SampleRateQuery))
            self->applyBlockSizeAndSampleRate(self->blockSize(), 22050.0f);
        // Each branch passes the other setting's current value along, so a sample rate query
        // leaves the block size alone and the reverse.
        if (request.opcode == static_cast<std::int32_t>(HostOpcode::BlockSizeQuery))
            self->applyBlockSizeAndSampleRate(256, self->sampleRate());
        // A value that matches neither expected result, so a refresh that returned the host's
        // reply instead of the field would fail.
        return 12345;
    });
    // Derives directly from the base so that applyBlockSizeAndSampleRate is the base's own, which
    // updates the fields. ProbeEffect records that operation in its log for the dispatch tests.
    class FieldEffect : public ExtendedEffectBase {
      public:
        FieldEffect() : ExtendedEffectBase(TestHost::callback(), 1, 1) {}
        void processAccumulating(float**, float**, std::int32_t) override {}
    } effect;
    // Has to happen before the first refresh, which makes the host follow the pointer.
    self = &effect;
    // The field starts at 44100, the host sets 22050 while the query is still running, and the
    // refresh then returns the new value. The block size goes from 1024 to 256 in the same way.
    EXPECT_EQ(22050.0f, effect.refreshSampleRate());
    EXPECT_EQ(256, effect.refreshBlockSize());
    // One query per refresh; the nested calls that store the new values send nothing to the host.
    EXPECT_EQ(2u, host.requests().size());
}

// The order matters to a host that reads the parameter back while handling the notice: it must
// already find the new value.
TEST(HostRequest, SetParameterAndNotifySetsTheValueBeforeTellingTheHost)
{
    ProbeLog log;
    TestHost host(EffectSource::Linked);
    host.answerWith([&log](const HostRequest&) -> std::intptr_t {
        // The host writes to the same log as the effect, which puts both events in one sequence
        // and makes their order visible.
        log.note("host");
        return 0;
    });
    ProbeEffect effect(log, TestHost::callback());
    effect.setParameterAndNotify(2, 0.75f);

    EXPECT_EQ((std::vector<std::string>{"setParameterValue", "host"}), log.names());
    EXPECT_EQ(std::vector<std::intptr_t>{2}, log.calls[0].args);
    EXPECT_EQ(0.75, log.calls[0].number);
    const std::vector<HostRequest> sent = host.requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(&effect.record, sent[0].record);
    // The notice goes out as opcode 0 with the parameter's index in index and its new value in
    // opt; value and ptr stay empty.
    EXPECT_EQ(0, sent[0].opcode);
    EXPECT_EQ(2, sent[0].index);
    EXPECT_EQ(0, sent[0].value);
    EXPECT_EQ(nullptr, sent[0].ptr);
    EXPECT_EQ(0.75f, sent[0].opt);

    // Without a callback the parameter must still be set; only the notice is dropped.
    ProbeLog quietLog;
    ProbeEffect quiet(quietLog);
    quiet.setParameterAndNotify(1, 0.25f);
    EXPECT_EQ(std::vector<std::string>{"setParameterValue"}, quietLog.names());
}

TEST(HostRequest, OpenFileSelectorWithoutASelectorAsksNothing)
{
    TestHost host(EffectSource::Linked);
    // The host would agree if asked, so the false result below can only come from the effect's own
    // check for null.
    host.answer(HostOpcode::FileSelectorOpen, 1);
    ProbeLog log;
    ProbeEffect effect(log, TestHost::callback());
    EXPECT_FALSE(effect.openFileSelector(nullptr));
    // The request must be stopped before it is sent, so the host never receives a null selector.
    EXPECT_TRUE(host.requests().empty());
}
