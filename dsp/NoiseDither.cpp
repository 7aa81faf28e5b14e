#include "dsp/NoiseDither.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr std::int32_t kOddBlockDistance = kNoiseTableLength / 2; // four blocks on

} // namespace

NoiseDither::NoiseDither(std::int32_t channels, std::int32_t /*maxBlockLength*/)
    : channelCount(std::max<std::int32_t>(channels, 0)), ditherRun(fastestDitherRun())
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
    step = {static_cast<double>(noiseGain) * static_cast<double>(noiseScale), std::ldexp(1.0f, wordBits - 1),
            std::ldexp(1.0f, -(wordBits - 1))};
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
        outputs[c][frame] = ditherSample(inputs[c][frame], a, step);
        if (pair)
            outputs[c + 1][frame] = ditherSample(inputs[c + 1][frame], b, step);
    }
}

void NoiseDither::advance()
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
void NoiseDither::skip(std::int32_t count)
{
    samplePos += count - 1;
    advance();
}

// The fast path works in runs that stay inside one noise block, so each
// channel's noise is one contiguous stretch of the table, and hands whole
// runs to the vector kernel. The gate only decides which stretches are
// dithered and which are copied.
std::int32_t NoiseDither::process(const float* const* inputs, float* const* outputs, std::int32_t frames)
{
    for (std::int32_t done = 0; done < frames;) {
        const std::int32_t run = std::min(frames - done, kNoiseBlockLength - samplePos);
        if (nullGuard != 0 && unitCount() > 0) {
            gatedFrames(inputs, outputs, done, run);
        } else {
            ditherFrames(inputs, outputs, done, run);
            skip(run);
        }
        done += run;
    }
    return frames;
}

void NoiseDither::ditherFrames(const float* const* inputs, float* const* outputs, std::int32_t first,
                               std::int32_t count)
{
    for (std::int32_t unit = 0; unit < unitCount(); ++unit) {
        const std::int32_t c = 2 * unit;
        ditherRun(inputs[c] + first, outputs[c] + first, NoiseTable + evenOffset + samplePos, count, step);
        if (unitWidth(unit) == 2)
            ditherRun(inputs[c + 1] + first, outputs[c + 1] + first, NoiseTable + oddOffset + samplePos,
                      count, step);
    }
}

void NoiseDither::copyFrames(const float* const* inputs, float* const* outputs, std::int32_t first,
                             std::int32_t count)
{
    for (std::int32_t c = 0; c < channelCount; ++c)
        if (inputs[c] != outputs[c])
            std::memmove(outputs[c] + first, inputs[c] + first, sizeof(float) * count);
}

// While holdCounter is 0 the gate stays open up to the first signal, so
// everything before it is a plain copy. While it is above 0, the next
// (holdCounter - 1) / units frames are dithered whatever they hold, and the
// counter afterwards follows from the last signal among them alone. Only the
// frames where the gate may change state go one by one.
void NoiseDither::gatedFrames(const float* const* inputs, float* const* outputs, std::int32_t first,
                              std::int32_t count)
{
    const std::int32_t units = unitCount();
    const std::int32_t end = first + count;
    for (std::int32_t frame = first; frame < end;) {
        std::int32_t length = 0;
        if (holdCounter == 0) {
            while (frame + length < end && !frameSignals(inputs, frame + length))
                ++length;
            if (length > 0) {
                copyFrames(inputs, outputs, frame, length);
                skip(length);
                frame += length;
                continue;
            }
        } else {
            length = std::min(end - frame, (holdCounter - 1) / units);
        }
        if (length == 0) {
            frameStep(inputs, outputs, frame);
            advance();
            ++frame;
            continue;
        }
        // The inputs are read before the outputs are written: they may be the same buffers.
        const std::int32_t steps = units * length;
        const std::int32_t last = lastSignalStep(inputs, frame, length);
        ditherFrames(inputs, outputs, frame, length);
        holdCounter = last >= 0 ? kHoldFrames - (steps - 1 - last) : holdCounter - steps;
        skip(length);
        frame += length;
    }
}

bool NoiseDither::frameSignals(const float* const* inputs, std::int32_t frame) const
{
    for (std::int32_t unit = 0; unit < unitCount(); ++unit)
        if (unitSignals(inputs, unit, frame))
            return true;
    return false;
}

// The gate step (frame x units + unit) of the last signal in the frames, or -1.
std::int32_t NoiseDither::lastSignalStep(const float* const* inputs, std::int32_t first,
                                         std::int32_t count) const
{
    const std::int32_t units = unitCount();
    for (std::int32_t k = count - 1; k >= 0; --k)
        for (std::int32_t unit = units - 1; unit >= 0; --unit)
            if (unitSignals(inputs, unit, first + k))
                return k * units + unit;
    return -1;
}
