#include "dsp/NoiseDither.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kOddBlockDistance = kNoiseTableLength / 2; // four blocks on

} // namespace

NoiseDither::NoiseDither(std::int32_t channels, std::int32_t /*maxBlockLength*/)
    : channelCount(std::max<std::int32_t>(channels, 0)), kernel(&fastestDitherKernel()),
      noiseTerms(new double[kNoiseTableLength]), signalBits(SignalBits::ofTheGate())
{
    updateStep();
    for (int k = 0; k < kBlockSequenceLength; ++k)
        blockOffsets[k] = BlockSequence[k] * kNoiseBlockLength;
    evenOffset = blockOffsets[0];
    oddOffset = (evenOffset + kOddBlockDistance) % kNoiseTableLength;
}

void NoiseDither::setNullGuard(std::int32_t flag)
{
    nullGuard = flag;
}

void NoiseDither::setMode(std::int32_t flag)
{
    noiseGain = flag != 0 ? 0.5f : 1.0f;
    updateStep();
}

void NoiseDither::setWordLength(std::int32_t bits)
{
    if (bits < kWordLengths[0].bits || bits > kWordLengths[kWordLengthCount - 1].bits)
        bits = kWordLengths[kDefaultWordLength].bits;
    for (const WordLength& w : kWordLengths)
        if (w.bits == bits) {
            wordBits = w.bits;
            noiseScale = w.noiseScale;
        }
    updateStep();
}

// Worked out when a setting changes, so that no call of process pays for it.
void NoiseDither::updateStep()
{
    setting = settingFor(*kernel, {static_cast<double>(noiseGain) * static_cast<double>(noiseScale),
                                   std::ldexp(1.0f, wordBits - 1), std::ldexp(1.0f, -(wordBits - 1))});
    const double factor = noiseTermFactor(*kernel, setting.step);
    if (factor == termFactor)
        return;
    termFactor = factor;
    for (int i = 0; i < kNoiseTableLength; ++i)
        noiseTerms[i] = NoiseTable[i] * factor;
}

bool NoiseDither::unitSignals(const float* const* inputs, std::int32_t unit, std::int32_t frame) const
{
    const std::int32_t c = 2 * unit;
    return isSignal(inputs[c][frame]) || (unitWidth(unit) == 2 && isSignal(inputs[c + 1][frame]));
}

void NoiseDither::frameStep(const float* const* inputs, float* const* outputs, std::int32_t frame)
{
    const double a = NoiseTable[evenOffset + samplePos];
    const double b = NoiseTable[oddOffset + samplePos];
    for (std::int32_t unit = 0; unit < unitCount(); ++unit) {
        const std::int32_t c = 2 * unit;
        const bool pair = unitWidth(unit) == 2;
        if (nullGuard != 0) {
            if (unitSignals(inputs, unit, frame)) {
                holdCounter = kHoldFrames;
            } else if (holdCounter == 0) {
                outputs[c][frame] = inputs[c][frame];
                if (pair)
                    outputs[c + 1][frame] = inputs[c + 1][frame];
                continue;
            } else {
                --holdCounter;
            }
        }
        outputs[c][frame] = ditherSample(inputs[c][frame], a, setting.step);
        if (pair)
            outputs[c + 1][frame] = ditherSample(inputs[c + 1][frame], b, setting.step);
    }
}

// The steps of a run are inlined into process: as calls, their set-up cost
// a short call as much as its gate.
[[gnu::always_inline]] inline void NoiseDither::advance()
{
    if (++samplePos < kNoiseBlockLength)
        return;
    samplePos = 0;
    if (nextEntry >= kBlockSequenceLength)
        nextEntry = 0;
    evenOffset = blockOffsets[nextEntry++];
    oddOffset = (evenOffset + kOddBlockDistance) % kNoiseTableLength;
}

std::int32_t NoiseDither::processReference(const float* const* inputs, float* const* outputs,
                                           std::int32_t frames)
{
    for (std::int32_t i = 0; i < frames; ++i) {
        frameStep(inputs, outputs, i);
        advance();
    }
    return frames;
}

// Advances count frames, at most to the end of the current noise block:
// the same as count calls of advance.
[[gnu::always_inline]] inline void NoiseDither::skip(std::int32_t count)
{
    samplePos += count - 1;
    advance();
}

// The fast path works in runs that stay inside one noise block, so each
// channel's noise is one contiguous stretch of the table, and hands whole
// runs to the vector kernel. The gate only decides which stretches are
// dithered and which are copied.
std::int32_t NoiseDither::process(const float* const* inputs, float* const* outputs, std::int32_t frames,
                                  bool streamingCall)
{
    streaming = streamingCall;
    for (std::int32_t done = 0; done < frames;) {
        const std::int32_t run = std::min(frames - done, kNoiseBlockLength - samplePos);
        if (nullGuard != 0 && unitCount() > 0) {
            gatedFrames(inputs, outputs, done, run);
        } else {
            ditherFrames(inputs, outputs, done, run, false);
            skip(run);
        }
        done += run;
    }
    return frames;
}

[[gnu::always_inline]] inline std::int32_t NoiseDither::ditherFrames(const float* const* inputs,
                                                                     float* const* outputs,
                                                                     std::int32_t first, std::int32_t count,
                                                                     bool findSignal)
{
    const SignalBits* signal = findSignal ? &signalBits : nullptr;
    std::int32_t last = -1;
    for (std::int32_t unit = 0; unit < unitCount(); ++unit) {
        const std::int32_t c = 2 * unit;
        DitherLane lanes[2] = {{inputs[c] + first, outputs[c] + first, NoiseTable + evenOffset + samplePos,
                                noiseTerms.get() + evenOffset + samplePos}};
        std::int32_t frame;
        if (unitWidth(unit) == 2) {
            lanes[1] = {inputs[c + 1] + first, outputs[c + 1] + first, NoiseTable + oddOffset + samplePos,
                        noiseTerms.get() + oddOffset + samplePos};
            frame = kernel->pair(lanes, count, setting, streaming, signal);
        } else {
            frame = kernel->lone(lanes, count, setting, streaming, signal);
        }
        if (frame >= 0)
            last = std::max(last, frame * unitCount() + unit);
    }
    return last;
}

// While holdCounter is 0 the gate stays open up to the first signal, so
// everything before it is a plain copy. While it is above 0, the next
// (holdCounter - 1) / units frames are dithered whatever they hold, and the
// counter afterwards follows from the last signal among them alone. Only the
// frames where the gate may change state go one by one.
[[gnu::always_inline]] inline void NoiseDither::gatedFrames(const float* const* inputs, float* const* outputs,
                                                            std::int32_t first, std::int32_t count)
{
    const std::int32_t units = unitCount();
    const std::int32_t end = first + count;
    for (std::int32_t frame = first; frame < end;) {
        if (holdCounter == 0) {
            const std::int32_t signal =
                kernel->copyUntilSignal(inputs, outputs, channelCount, frame, end, signalBits);
            if (signal > frame)
                skip(signal - frame);
            frame = signal;
            if (frame == end)
                break;
        }
        const std::int32_t length = heldFrames(end - frame);
        if (length == 0) {
            frameStep(inputs, outputs, frame);
            advance();
            ++frame;
            continue;
        }
        // The inputs are read before the outputs are written: they may be the
        // same buffers. Music mostly has a signal in the very last frame;
        // otherwise the kernel finds the last signal as it reads the inputs.
        // (Streaming, the last frame is not yet in the caches, so its test
        // waits for memory: natively that measured no faster.)
        const std::int32_t steps = units * length;
        const bool endFirst = !streaming || kernel->endFirstWhenStreaming;
        std::int32_t last = endFirst ? lastFrameStep(inputs, frame + length - 1) : -1;
        if (last >= 0)
            last += (length - 1) * units;
        const std::int32_t found = ditherFrames(inputs, outputs, frame, length, last < 0);
        if (last < 0)
            last = found;
        holdCounter = last >= 0 ? kHoldFrames - (steps - 1 - last) : holdCounter - steps;
        skip(length);
        frame += length;
    }
}

// The frames, at most available, that keep the counter above 0 for every
// unit: (holdCounter - 1) / units, without the division when all of them do
// (a division costs as much as a short call's whole gate).
[[gnu::always_inline]] inline std::int32_t NoiseDither::heldFrames(std::int32_t available) const
{
    if (holdCounter == 0)
        return 0;
    if (holdCounter - 1 >= available * unitCount())
        return available;
    return (holdCounter - 1) / unitCount();
}

// The unit of the last signal in the frame, or -1.
[[gnu::always_inline]] inline std::int32_t NoiseDither::lastFrameStep(const float* const* inputs,
                                                                      std::int32_t frame) const
{
    if (!signal_scan::frameHolds(inputs, channelCount, frame, signalBits))
        return -1;
    std::int32_t unit = unitCount() - 1;
    while (unit > 0 && !unitSignals(inputs, unit, frame))
        --unit;
    return unit;
}
