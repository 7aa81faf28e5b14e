#include "dsp/NoiseDither.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr std::int32_t kOddBlockDistance = kNoiseTableLength / 2; // four blocks on

// The shortest stretch of digital silence that the held frames take from the
// table of dithered zeros: a shorter one costs less dithered with the rest.
constexpr std::int32_t kZeroTailFrames = 64;

} // namespace

NoiseDither::NoiseDither(std::int32_t channels, std::int32_t /*maxBlockLength*/)
    : channelCount(std::max<std::int32_t>(channels, 0)), kernel(&fastestDitherKernel()),
      noiseTerms(new double[kNoiseTableLength]), signalBits(SignalBits::ofTheGate()),
      ditheredZeros(new float[kNoiseTableLength])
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
    zerosStale = true;
    const double factor = noiseTermFactor(*kernel, setting.step);
    if (factor == termFactor)
        return;
    termFactor = factor;
    for (int i = 0; i < kNoiseTableLength; ++i)
        noiseTerms[i] = NoiseTable[i] * factor;
}

template <int fixedChannels>
[[gnu::always_inline]] inline bool NoiseDither::unitSignals(const float* const* inputs, std::int32_t unit,
                                                            std::int32_t frame) const
{
    const std::int32_t c = 2 * unit;
    return isSignal(inputs[c][frame]) ||
           (unitWidth<fixedChannels>(unit) == 2 && isSignal(inputs[c + 1][frame]));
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

// Stereo calls take the run loop built for two channels. One that fits the
// current noise block with the gate off, or with the hold covering every
// frame, goes straight to the kernel or to the hold's step: through the run
// loop, the set-up cost a 64-frame call a tenth of its time and a 16-frame
// call a quarter.
std::int32_t NoiseDither::process(const float* const* inputs, float* const* outputs, std::int32_t frames,
                                  bool streamingCall)
{
    streaming = streamingCall;
    if (channelCount != 2)
        return processRuns<0>(inputs, outputs, frames);
    if (frames > 0 && frames <= kNoiseBlockLength - samplePos) {
        if (nullGuard == 0)
            return ditherStereoCall(inputs, outputs, frames);
        // Held throughout: heldFrames<2>(frames) == frames, written as the
        // one comparison it comes to for a pair (its two tests had cost a
        // 16-frame call of music about half of what its gate costs). With
        // a signal in the last frame, every frame is dithered and the hold
        // starts again from the end.
        if (holdCounter > frames && (!streaming || kernel->endFirstWhenStreaming)) {
            if (!signal_scan::frameHolds(inputs, 2, frames - 1, signalBits))
                return heldStereoCall(inputs, outputs, frames);
            holdCounter = kHoldFrames;
            return ditherStereoCall(inputs, outputs, frames);
        }
    }
    return processRuns<2>(inputs, outputs, frames);
}

std::int32_t NoiseDither::ditherStereoCall(const float* const* inputs, float* const* outputs,
                                           std::int32_t frames)
{
    ditherFrames<2>(inputs, outputs, 0, frames, false);
    skip(frames);
    return frames;
}

// A short call of digital silence takes the table in one step of the
// kernel's: through the hold's step, its scan and its copy together cost
// more than dithering those frames.
std::int32_t NoiseDither::heldStereoCall(const float* const* inputs, float* const* outputs,
                                         std::int32_t frames)
{
    if (frames < kZeroTailFrames + signal_scan::kGroup && signal_scan::frameIsZero(inputs, 2, 0)) {
        const float* zeros[2] = {ditheredZerosAt(0), ditheredZerosAt(1)};
        if (kernel->copyIfSilent(inputs, outputs, zeros, 2, frames)) {
            holdCounter -= unitCount<2>() * frames;
            skip(frames);
            return frames;
        }
    }
    heldRun<2>(inputs, outputs, 0, frames, true);
    return frames;
}

// The fast path works in runs that stay inside one noise block, so each
// channel's noise is one contiguous stretch of the table, and hands whole
// runs to the vector kernel. The gate only decides which stretches are
// dithered and which are copied.
template <int fixedChannels>
std::int32_t NoiseDither::processRuns(const float* const* inputs, float* const* outputs, std::int32_t frames)
{
    for (std::int32_t done = 0; done < frames;) {
        const std::int32_t run = std::min(frames - done, kNoiseBlockLength - samplePos);
        if (nullGuard != 0 && unitCount<fixedChannels>() > 0) {
            gatedFrames<fixedChannels>(inputs, outputs, done, run);
        } else {
            ditherFrames<fixedChannels>(inputs, outputs, done, run, false);
            skip(run);
        }
        done += run;
    }
    return frames;
}

template <int fixedChannels>
[[gnu::always_inline]] inline std::int32_t
NoiseDither::ditherFrames(const float* const* inputs, float* const* outputs, std::int32_t first,
                          std::int32_t count, bool findSignal)
{
    const SignalBits* signal = findSignal ? &signalBits : nullptr;
    std::int32_t last = -1;
    for (std::int32_t unit = 0; unit < unitCount<fixedChannels>(); ++unit) {
        const std::int32_t c = 2 * unit;
        DitherLane lanes[2] = {laneOf(inputs, outputs, c, first)};
        std::int32_t frame;
        if (unitWidth<fixedChannels>(unit) == 2) {
            lanes[1] = laneOf(inputs, outputs, c + 1, first);
            frame = kernel->pair(lanes, count, setting, streaming, signal);
        } else {
            frame = kernel->lone(lanes, count, setting, streaming, signal);
        }
        if (frame >= 0)
            last = std::max(last, frame * unitCount<fixedChannels>() + unit);
    }
    return last;
}

// While holdCounter is 0 the gate stays open up to the first signal, so
// everything before it is a plain copy. While it is above 0, the next
// (holdCounter - 1) / units frames are dithered whatever they hold, and the
// counter afterwards follows from the last signal among them alone. Only the
// frames where the gate may change state go one by one.
template <int fixedChannels>
[[gnu::always_inline]] inline void NoiseDither::gatedFrames(const float* const* inputs, float* const* outputs,
                                                            std::int32_t first, std::int32_t count)
{
    const std::int32_t end = first + count;
    for (std::int32_t frame = first; frame < end;) {
        if (holdCounter == 0) {
            const std::int32_t signal =
                kernel->copyUntilSignal(inputs, outputs, channels<fixedChannels>(), frame, end, signalBits);
            if (signal > frame)
                skip(signal - frame);
            frame = signal;
            if (frame == end)
                break;
        }
        const std::int32_t length = heldFrames<fixedChannels>(end - frame);
        if (length == 0) {
            frameStep(inputs, outputs, frame);
            advance();
            ++frame;
            continue;
        }
        heldRun<fixedChannels>(inputs, outputs, frame, length);
        frame += length;
    }
}

// The inputs are read before the outputs are written: they may be the same
// buffers. Music mostly has a signal in the very last frame; otherwise the
// kernel finds the last signal as it reads the inputs. (Streaming, the last
// frame is not yet in the caches, so its test waits for memory: natively
// that measured no faster.) Digital silence at the end comes from the table
// of dithered zeros; so, streaming, does digital silence at the start.
template <int fixedChannels>
[[gnu::always_inline]] inline void NoiseDither::heldRun(const float* const* inputs, float* const* outputs,
                                                        std::int32_t frame, std::int32_t length,
                                                        bool lastIsQuiet)
{
    if (streaming && signal_scan::frameIsZero(inputs, channels<fixedChannels>(), frame)) {
        const std::int32_t silent = streamHeldSilence<fixedChannels>(inputs, outputs, frame, length);
        if (silent == length)
            return;
        frame += silent;
        length -= silent;
    }
    const std::int32_t units = unitCount<fixedChannels>();
    const std::int32_t steps = units * length;
    const bool endFirst = !streaming || kernel->endFirstWhenStreaming;
    std::int32_t last =
        endFirst && !lastIsQuiet ? lastFrameStep<fixedChannels>(inputs, frame + length - 1) : -1;
    std::int32_t dithered = length;
    if (last >= 0)
        last += (length - 1) * units;
    else if (endFirst && mayEndInZeros<fixedChannels>(inputs, frame, length))
        dithered = takeZeroTail<fixedChannels>(inputs, outputs, frame, length);
    const std::int32_t found =
        dithered > 0 ? ditherFrames<fixedChannels>(inputs, outputs, frame, dithered, last < 0) : -1;
    if (last < 0)
        last = found;
    holdCounter = last >= 0 ? kHoldFrames - (steps - 1 - last) : holdCounter - steps;
    skip(length);
}

// Held digital silence at the start of a streamed run, block by block, from
// the table of dithered zeros with stores past the caches: dithered, those
// frames cost the memory's time for their noise terms too, and the kernel's
// search for the last signal on top. Answers the frames so done, which hold
// no signal, and advances the position past them.
template <int fixedChannels>
std::int32_t NoiseDither::streamHeldSilence(const float* const* inputs, float* const* outputs,
                                            std::int32_t frame, std::int32_t length)
{
    const float* zeros[2] = {ditheredZerosAt(0), ditheredZerosAt(1)};
    const std::int32_t silent =
        kernel->streamSilence(inputs, outputs, zeros, channels<fixedChannels>(), frame, frame + length) -
        frame;
    if (silent > 0) {
        holdCounter -= unitCount<fixedChannels>() * silent;
        skip(silent);
    }
    return silent;
}

// The frames, at most available, that keep the counter above 0 for every
// unit: (holdCounter - 1) / units, without the division when all of them do
// (a division costs as much as a short call's whole gate).
template <int fixedChannels>
[[gnu::always_inline]] inline std::int32_t NoiseDither::heldFrames(std::int32_t available) const
{
    if (holdCounter == 0)
        return 0;
    if (holdCounter - 1 >= available * unitCount<fixedChannels>())
        return available;
    return (holdCounter - 1) / unitCount<fixedChannels>();
}

// The unit of the last signal in the frame, or -1.
template <int fixedChannels>
[[gnu::always_inline]] inline std::int32_t NoiseDither::lastFrameStep(const float* const* inputs,
                                                                      std::int32_t frame) const
{
    if (!signal_scan::frameHolds(inputs, channels<fixedChannels>(), frame, signalBits))
        return -1;
    std::int32_t unit = unitCount<fixedChannels>() - 1;
    while (unit > 0 && !unitSignals<fixedChannels>(inputs, unit, frame))
        --unit;
    return unit;
}

// A run too short to end with kZeroTailFrames of silence after its first
// group takes the table only when it is silence throughout, which its first
// frame mostly tells at once.
template <int fixedChannels>
[[gnu::always_inline]] inline bool NoiseDither::mayEndInZeros(const float* const* inputs, std::int32_t frame,
                                                              std::int32_t length) const
{
    return length >= kZeroTailFrames + signal_scan::kGroup ||
           signal_scan::frameIsZero(inputs, channels<fixedChannels>(), frame);
}

// Held frames that end in digital silence take the dithered values of +0.0
// from a table: a copy, where dithering reads every input and its noise.
// Answers the frames before the ones so done, which are left to the kernel:
// none, or at least a group (a shorter run goes through the kernel padded,
// which costs more than dithering those zeros with it).
template <int fixedChannels>
std::int32_t NoiseDither::takeZeroTail(const float* const* inputs, float* const* outputs, std::int32_t frame,
                                       std::int32_t length)
{
    std::int32_t before =
        kernel->zeroTailStart(inputs, channels<fixedChannels>(), frame, frame + length) - frame;
    if (before > 0 && length - before < kZeroTailFrames)
        return length;
    if (before > 0)
        before = std::max(before, signal_scan::kGroup);
    // Only inputs from frame + before on were read, and only outputs from
    // there on are written: in place, the kernel still finds its inputs.
    copyDitheredZeros<fixedChannels>(outputs, frame, before, length - before);
    return before;
}

template <int fixedChannels>
[[gnu::always_inline]] inline void NoiseDither::copyDitheredZeros(float* const* outputs, std::int32_t frame,
                                                                  std::int32_t ahead, std::int32_t count)
{
    for (std::int32_t c = 0; c < channels<fixedChannels>(); ++c)
        std::memcpy(outputs[c] + frame + ahead, ditheredZerosAt(c) + ahead, sizeof(float) * count);
}

// +0.0 dithered with channel c's noise from the position on.
[[gnu::always_inline]] inline const float* NoiseDither::ditheredZerosAt(std::int32_t c)
{
    if (zerosStale)
        buildDitheredZeros();
    return ditheredZeros.get() + noiseAt(c);
}

// +0.0 dithered in place by the kernel, at every place in the table: once
// after each change of setting, when silence first needs it.
void NoiseDither::buildDitheredZeros()
{
    float* zeros = ditheredZeros.get();
    std::fill_n(zeros, kNoiseTableLength, 0.0f);
    const DitherLane lane = {zeros, zeros, NoiseTable, noiseTerms.get()};
    kernel->lone(&lane, kNoiseTableLength, setting, false, nullptr);
    zerosStale = false;
}
