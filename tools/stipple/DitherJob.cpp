#include "tools/stipple/DitherJob.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "tools/stipple/AudioFileWriter.h"
#include "tools/stipple/AudioSource.h"
#include "tools/stipple/BlockPlan.h"
#include "tools/stipple/Interruption.h"
#include "tools/stipple/PcmConverter.h"
#include "driver/PluginHost.h"
#include "tools/stipple/ProgressBar.h"
#include "tools/stipple/RunAnalysis.h"
#include "tools/stipple/ToolError.h"

namespace {

// Frames read, processed and written at a time (before rounding up to whole
// host calls): large enough that file calls cost next to nothing.
constexpr std::size_t chunkFrames = 65536;

// A float is NaN or infinite exactly when its exponent bits are all set. The
// scan keeps the largest exponent field, which the compiler vectorises: the
// common chunk, all finite, costs one pass and no branch per sample.
constexpr std::uint32_t exponentBits = 0x7F800000u;

bool holdsNonFinite(const float* samples, std::size_t count)
{
    std::uint32_t largest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, samples + i, sizeof bits);
        largest = std::max(largest, bits & exponentBits);
    }
    return largest == exponentBits;
}

} // namespace

DitherCounts DitherJob::run()
{
    const int channels = source.channels();
    const std::size_t largest = static_cast<std::size_t>(plan.largest());
    const std::size_t frames = (chunkFrames + largest - 1) / largest * largest;

    const bool asFloat = format.pcmBits == 0;
    std::vector<float> interleaved(frames * channels);
    std::vector<std::int16_t> pcm16(format.pcmBits == 16 ? frames * channels : 0);
    std::vector<std::int32_t> pcm32(asFloat || format.pcmBits == 16 ? 0 : frames * channels);
    std::vector<float> inputs[PluginHost::effectChannels], outputs[PluginHost::effectChannels],
        writtenOutputs[PluginHost::effectChannels];
    for (int c = 0; c < PluginHost::effectChannels; ++c) {
        inputs[c].resize(c < channels ? frames : 0);
        outputs[c].resize(frames);
        // The report measures the file as written: with PCM, what the
        // conversion made of the effect's output (clipping included).
        writtenOutputs[c].resize(analysis && !asFloat && c < channels ? frames : 0);
    }
    // A mono file feeds its one channel to both inputs; the effect, told that
    // only pin 0 is connected, reads the first.
    float* in[PluginHost::effectChannels] = {inputs[0].data(),
                                             channels == 2 ? inputs[1].data() : inputs[0].data()};
    float* out[PluginHost::effectChannels] = {outputs[0].data(), outputs[1].data()};
    float* written[PluginHost::effectChannels] = {out[0], out[1]};
    if (analysis && !asFloat)
        for (int c = 0; c < channels; ++c)
            written[c] = writtenOutputs[c].data();

    PcmConverter converter(wordBits);
    DitherCounts counts;
    while (std::size_t got = source.read(interleaved.data(), frames)) {
        for (std::size_t i = 0; i < got; ++i)
            for (int c = 0; c < channels; ++c)
                in[c][i] = interleaved[i * channels + c];
        const bool nonFinite = countNonFinite(in, got, counts.frames, counts);

        for (std::size_t done = 0; done < got;) {
            int call = plan.next(static_cast<std::int64_t>(got - done));
            float* callIn[PluginHost::effectChannels] = {in[0] + done, in[1] + done};
            float* callOut[PluginHost::effectChannels] = {out[0] + done, out[1] + done};
            host.process(callIn, callOut, call, accumulate);
            done += static_cast<std::size_t>(call);
        }
        if (nonFinite && !asFloat) {
            // Whatever the effect made of them, the file holds silence there.
            for (int c = 0; c < channels; ++c)
                for (std::size_t i = 0; i < got; ++i)
                    if (!std::isfinite(in[c][i]))
                        out[c][i] = 0.0f;
        }

        if (asFloat) {
            for (std::size_t i = 0; i < got; ++i)
                for (int c = 0; c < channels; ++c)
                    interleaved[i * channels + c] = out[c][i];
            writer.writeFloat(interleaved.data(), got);
        } else if (format.pcmBits == 16) {
            writeConverted(converter, out, got, pcm16, written);
        } else {
            writeConverted(converter, out, got, pcm32, written);
        }
        if (analysis)
            analysis->add(in, out, written, channels, got);
        counts.frames += static_cast<std::int64_t>(got);
        progress.update(counts.frames);
        Interruption::check();
    }
    counts.clipped = converter.clippedSamples();
    counts.offStep = converter.offStepSamples();
    return counts;
}

bool DitherJob::countNonFinite(float* const* in, std::size_t frames, std::int64_t firstFrame,
                               DitherCounts& counts)
{
    const int channels = source.channels();
    bool any = false;
    for (int c = 0; c < channels; ++c)
        any = any || holdsNonFinite(in[c], frames);
    if (!any)
        return false;
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            if (std::isfinite(in[c][i]))
                continue;
            if (counts.nonFinite++ == 0) {
                counts.firstNonFiniteFrame = firstFrame + static_cast<std::int64_t>(i);
                counts.firstNonFiniteChannel = c + 1;
            }
        }
    if (format.pcmBits == 0 && !allowNonFinite)
        throw ToolError(source.name() + ": frame " + std::to_string(counts.firstNonFiniteFrame) +
                        " (channel " + std::to_string(counts.firstNonFiniteChannel) +
                        ") is NaN or infinite, which --float would write as it is; add --allow-nonfinite "
                        "to write it, or leave out --float to write 0 there");
    return true;
}

template <typename Sample>
void DitherJob::writeConverted(PcmConverter& converter, float* const* outputs, std::size_t frames,
                               std::vector<Sample>& buffer, float* const* written)
{
    converter.convert(outputs, source.channels(), frames, buffer.data());
    writer.writePcm(buffer.data(), frames);
    if (analysis)
        converter.restore(buffer.data(), source.channels(), frames, written);
}
