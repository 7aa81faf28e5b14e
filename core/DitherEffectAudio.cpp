// The effect's audio calls and the building of its processor.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "core/DitherEffect.h"
#include "core/ParameterHandOver.h"

namespace {

// Pins asked when counting connected channels.
constexpr std::int32_t kCountedPins = 2;
// The arrangement record the host hands over: the channel count is the
// signed 32-bit field at byte offset 4.
constexpr std::size_t kArrangementChannelsOffset = 4;

// The integer part of a rate, or 0 when the rate is not a number or too
// large for a 32-bit integer (the processor only stores the rate).
std::int32_t wholeHertz(float rate)
{
    return std::fabs(rate) < 2147483520.0f ? static_cast<std::int32_t>(rate) : 0;
}

} // namespace

void DitherEffect::processAccumulating(float** inputs, float** outputs, std::int32_t frameCount)
{
    runAudioCall(inputs, outputs, frameCount, true);
}

void DitherEffect::processOverwriting(float** inputs, float** outputs, std::int32_t frameCount)
{
    runAudioCall(inputs, outputs, frameCount, false);
}

void DitherEffect::runAudioCall(float** inputs, float** outputs, std::int32_t frameCount, bool accumulate)
{
    busy.store(true, std::memory_order_seq_cst);
    if (blockFrames < frameCount) {
        // The one allocation an audio call makes: the processor must hold
        // the longer call.
        applyBlockSize(frameCount);
        rebuildProcessor();
    }
    if (processorReady && inputs != nullptr && outputs != nullptr) {
        if (parameters->loadingDepth() == 0) {
            handOverChangedParameters(*parameters, *processor);
        }
        processor->process(inputs, outputs, frameCount, accumulate);
        if (!accumulate && activeInputs == 1 && frameCount > 0) {
            std::memmove(outputs[1], outputs[0], sizeof(float) * static_cast<std::size_t>(frameCount));
        }
    }
    busy.store(false, std::memory_order_release);
}

void DitherEffect::activate()
{
    const std::int32_t inputs = countActiveInputs();
    const std::int32_t outputs = countActiveOutputs();
    if (processorReady && inputs == activeInputs && outputs == activeOutputs && !rebuildRequested &&
        sampleRateHz == previousSampleRate && blockFrames == previousBlockSize) {
        return;
    }
    previousSampleRate = sampleRateHz;
    activeInputs = inputs;
    activeOutputs = outputs;
    previousBlockSize = blockFrames;
    rebuildRequested = false;
    rebuildProcessor();
}

std::int32_t DitherEffect::countActiveInputs()
{
    return countConnected(record.inputCount, false);
}

std::int32_t DitherEffect::countActiveOutputs()
{
    return countConnected(record.outputCount, true);
}

// One channel declared counts as one; otherwise one more than the highest
// connected pin of the first two, or 0.
std::int32_t DitherEffect::countConnected(std::int32_t declared, bool outputs)
{
    if (declared == 1) {
        return 1;
    }
    std::int32_t count = 0;
    for (std::int32_t pin = 0; pin < kCountedPins; ++pin) {
        if (outputs ? outputPinConnected(pin) : inputPinConnected(pin)) {
            count = pin + 1;
        }
    }
    return count;
}

void DitherEffect::applySampleRate(float rate)
{
    if (rate != sampleRateHz) {
        previousSampleRate = sampleRateHz;
        sampleRateHz = rate;
    }
}

void DitherEffect::applyBlockSize(std::int32_t frames)
{
    if (frames != blockFrames) {
        previousBlockSize = blockFrames;
        blockFrames = frames;
    }
}

bool DitherEffect::applySpeakerArrangement(void*, void* output)
{
    if (output == nullptr) {
        return false; // nothing to read: nothing changes
    }
    std::int32_t channels = 0;
    std::memcpy(&channels, static_cast<const std::uint8_t*>(output) + kArrangementChannelsOffset,
                sizeof channels);
    // The processor must never be built for channels the host does not
    // provide: the count is kept within the record's outputs.
    channels = std::clamp(channels, 0, record.outputCount);
    activeInputs = channels;
    activeOutputs = channels;
    rebuildRequested = true;
    return true;
}

void DitherEffect::rebuildProcessor()
{
    if (processorReady) {
        processorReady = false;
        processor.reset();
    }
    createProcessor(activeInputs, wholeHertz(sampleRateHz), activeOutputs);
    if (processor != nullptr) {
        setInitialLatency(processor->latency());
        handOverChangedParameters(*parameters, *processor);
        processorReady = true;
    }
    if (parameters != nullptr) {
        parameters->markAllChanged();
    }
}

void DitherEffect::createProcessor(std::int32_t inputs, std::int32_t sampleRate, std::int32_t outputs)
{
    // A block size the host sets too large (or negative) must not throw
    // across the host boundary: without a processor the calls write nothing.
    try {
        processor = std::make_unique<BlockProcessor>(inputs, static_cast<double>(sampleRate), outputs,
                                                     std::max(blockFrames, 0));
    } catch (const std::bad_alloc&) {
        processor.reset();
    }
}
