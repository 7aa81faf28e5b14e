// The requests that ExtendedEffectBase sends to the host. Without a
// callback each answers the fallback given to requestHost.
#include "host/ExtendedEffectBase.h"

namespace {

// Where intptr_t has 64 bits, only the low 32 survive: an answer of 0x100000005 becomes 5. The
// methods returning bool compare the full-width answer with 0 instead, so a high bit alone still
// counts as true there.
std::int32_t asInt(std::intptr_t answer)
{
    return static_cast<std::int32_t>(answer);
}

// A zero answer becomes a null pointer, which is also what callers of the pointer queries get
// without a callback, since the fallback is 0.
void* asPointer(std::intptr_t answer)
{
    return reinterpret_cast<void*>(answer);
}

} // namespace

void ExtendedEffectBase::subscribeEvents(std::int32_t filter)
{
    // The first 0 is the fallback and the second the opcode's index; the filter travels as value.
    // The answer is dropped.
    requestHost(HostOpcode::EventsWanted, 0, 0, filter);
}

void* ExtendedEffectBase::queryTimeInfo(std::int32_t filter)
{
    return asPointer(requestHost(HostOpcode::TimeInfoQuery, 0, 0, filter));
}

std::int32_t ExtendedEffectBase::queryTempoAt(std::int32_t position)
{
    // The position goes in value, not in index.
    return asInt(requestHost(HostOpcode::TempoQuery, 0, 0, position));
}

std::int32_t ExtendedEffectBase::queryAutomatableCount()
{
    return asInt(requestHost(HostOpcode::AutomatableCountQuery, 0));
}

std::int32_t ExtendedEffectBase::queryParameterQuantization()
{
    return asInt(requestHost(HostOpcode::QuantizationQuery, 0));
}

bool ExtendedEffectBase::notifyIoChanged()
{
    // Any non-zero answer counts as true, so false means either that the host answered 0 or that
    // there is no callback.
    return requestHost(HostOpcode::IoChangedNotice, 0) != 0;
}

bool ExtendedEffectBase::requestIdle()
{
    return requestHost(HostOpcode::IdleWanted, 0) != 0;
}

bool ExtendedEffectBase::sizeWindow(std::int32_t width, std::int32_t height)
{
    // Width travels as index and height as value: sizeWindow(400, 300) sends index 400 and value
    // 300.
    return requestHost(HostOpcode::WindowResize, 0, width, height) != 0;
}

// The host answers by calling SampleRateChange (or BlockSizeChange) from
// inside the request, so the field is read after it and the answer dropped.
float ExtendedEffectBase::refreshSampleRate()
{
    requestHost(HostOpcode::SampleRateQuery, 0);
    // If no host answers, nothing has updated the field and the rate stored earlier is returned.
    return sampleRateHz;
}

std::int32_t ExtendedEffectBase::refreshBlockSize()
{
    requestHost(HostOpcode::BlockSizeQuery, 0);
    return blockFrames;
}

std::int32_t ExtendedEffectBase::queryInputLatency()
{
    return asInt(requestHost(HostOpcode::InputLatencyQuery, 0));
}

std::int32_t ExtendedEffectBase::queryOutputLatency()
{
    return asInt(requestHost(HostOpcode::OutputLatencyQuery, 0));
}

// The pin number is not part of the request.
void* ExtendedEffectBase::queryPreviousPlug(std::int32_t)
{
    return asPointer(requestHost(HostOpcode::PreviousPlugQuery, 0));
}

// The pin number is dropped here too, so every pin gets the same answer.
void* ExtendedEffectBase::queryNextPlug(std::int32_t)
{
    return asPointer(requestHost(HostOpcode::NextPlugQuery, 0));
}

std::int32_t ExtendedEffectBase::queryReplaceOrAccumulate()
{
    return asInt(requestHost(HostOpcode::ReplaceOrAccumulateQuery, 0));
}

std::int32_t ExtendedEffectBase::queryProcessLevel()
{
    return asInt(requestHost(HostOpcode::ProcessLevelQuery, 0));
}

std::int32_t ExtendedEffectBase::queryAutomationState()
{
    return asInt(requestHost(HostOpcode::AutomationStateQuery, 0));
}

bool ExtendedEffectBase::askOfflineRead(void* task, std::int32_t option, bool readSource)
{
    // readSource takes the index slot as 1 or 0, option the value slot and task the ptr slot.
    return requestHost(HostOpcode::OfflineReadRequest, 0, readSource ? 1 : 0, option, task) != 0;
}

bool ExtendedEffectBase::askOfflineWrite(void* task, std::int32_t option)
{
    return requestHost(HostOpcode::OfflineWriteRequest, 0, 0, option, task) != 0;
}

bool ExtendedEffectBase::askOfflineStart(void* files, std::int32_t fileCount, std::int32_t newFileCount)
{
    // The counts go out in the opposite order to the parameters: a call with fileCount 3 and
    // newFileCount 1 sends index 1 and value 3.
    return requestHost(HostOpcode::OfflineStartRequest, 0, newFileCount, fileCount, files) != 0;
}

std::int32_t ExtendedEffectBase::askOfflinePass()
{
    // The answer is reduced to 1 or 0, so a host answering 5 yields 1, unlike the queries that go
    // through asInt.
    return requestHost(HostOpcode::OfflinePassQuery, 0) != 0 ? 1 : 0;
}

std::int32_t ExtendedEffectBase::askOfflineMetaPass()
{
    return requestHost(HostOpcode::OfflineMetaPassQuery, 0) != 0 ? 1 : 0;
}

void ExtendedEffectBase::announceOutputSampleRate(float rate)
{
    // The rate travels in opt, the last argument, so the unused ones before it are spelled out.
    requestHost(HostOpcode::OutputSampleRateNotice, 0, 0, 0, nullptr, rate);
}

void* ExtendedEffectBase::queryInputArrangement()
{
    return asPointer(requestHost(HostOpcode::InputArrangementQuery, 0));
}

void* ExtendedEffectBase::queryOutputArrangement()
{
    return asPointer(requestHost(HostOpcode::OutputArrangementQuery, 0));
}

bool ExtendedEffectBase::hostVendorText(char* text)
{
    // The host gets the buffer without its length, so the caller must provide enough room for the
    // text. Without a callback the buffer stays as it was, so check the result before reading it.
    return requestHost(HostOpcode::VendorTextQuery, 0, 0, 0, text) != 0;
}

bool ExtendedEffectBase::hostProductText(char* text)
{
    return requestHost(HostOpcode::ProductTextQuery, 0, 0, 0, text) != 0;
}

std::int32_t ExtendedEffectBase::hostVendorVersion()
{
    return asInt(requestHost(HostOpcode::VendorVersionQuery, 0));
}

std::int32_t ExtendedEffectBase::sendVendorRequest(std::int32_t index, std::intptr_t value, void* ptr,
                                                   float opt)
{
    // This request passes on all four opcode arguments. The answer is cut to 32 bits, so a 64-bit
    // pointer cannot be returned this way.
    return asInt(requestHost(HostOpcode::VendorRequest, 0, index, value, ptr, opt));
}

std::int32_t ExtendedEffectBase::hostSupports(const char* capability)
{
    // The cast only fits the string to the untyped ptr argument; the text is meant to be read, not
    // written.
    return requestHost(HostOpcode::CapabilityQuery, 0, 0, 0, const_cast<char*>(capability)) != 0 ? 1 : 0;
}

std::int32_t ExtendedEffectBase::hostLanguage()
{
    return asInt(requestHost(HostOpcode::LanguageQuery, 0));
}

void* ExtendedEffectBase::openHostWindow(void* window)
{
    return asPointer(requestHost(HostOpcode::WindowOpenRequest, 0, 0, 0, window));
}

bool ExtendedEffectBase::closeHostWindow(void* window)
{
    return requestHost(HostOpcode::WindowCloseRequest, 0, 0, 0, window) != 0;
}

void* ExtendedEffectBase::hostDirectory()
{
    return asPointer(requestHost(HostOpcode::DirectoryQuery, 0));
}

bool ExtendedEffectBase::requestDisplayUpdate()
{
    return requestHost(HostOpcode::DisplayUpdateRequest, 0) != 0;
}

// The parameter number goes in index. GuiEditorBase passes its frame's edit reports here and to
// endParameterEdit.
bool ExtendedEffectBase::beginParameterEdit(std::int32_t index)
{
    return requestHost(HostOpcode::EditBegin, 0, index) != 0;
}

bool ExtendedEffectBase::endParameterEdit(std::int32_t index)
{
    return requestHost(HostOpcode::EditEnd, 0, index) != 0;
}

bool ExtendedEffectBase::openFileSelector(void* selector)
{
    // A null selector is refused before the host is asked; the other requests that carry a pointer
    // forward null unchanged.
    if (selector == nullptr)
        return false;
    return requestHost(HostOpcode::FileSelectorOpen, 0, 0, 0, selector) != 0;
}
