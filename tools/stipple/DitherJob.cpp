#include "tools/stipple/DitherJob.h"

#include <vector>

#include "tools/stipple/AudioFileWriter.h"
#include "tools/stipple/AudioSource.h"
#include "tools/stipple/BlockPlan.h"
#include "tools/stipple/Interruption.h"
#include "tools/stipple/PcmConverter.h"
#include "driver/PluginHost.h"
#include "tools/stipple/ProgressBar.h"
#include "tools/stipple/RunAnalysis.h"

namespace {

// Frames read, processed and written at a time (before rounding up to whole
// host calls): large enough that file calls cost next to nothing.
constexpr std::size_t chunkFrames = 65536;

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
    std::vector<float> inputs[PluginHost::effectChannels], outputs[PluginHost::effectChannels];
    for (int c = 0; c < PluginHost::effectChannels; ++c) {
        inputs[c].resize(c < channels ? frames : 0);
        outputs[c].resize(frames);
    }
    // A mono file feeds its one channel to both inputs; the effect, told that
    // only pin 0 is connected, reads the first.
    float* in[PluginHost::effectChannels] = {inputs[0].data(),
                                             channels == 2 ? inputs[1].data() : inputs[0].data()};
    float* out[PluginHost::effectChannels] = {outputs[0].data(), outputs[1].data()};

    PcmConverter converter(wordBits);
    DitherCounts counts;
    while (std::size_t got = source.read(interleaved.data(), frames)) {
        for (std::size_t i = 0; i < got; ++i)
            for (int c = 0; c < channels; ++c)
                in[c][i] = interleaved[i * channels + c];

        for (std::size_t done = 0; done < got;) {
            int call = plan.next(static_cast<std::int64_t>(got - done));
            float* callIn[PluginHost::effectChannels] = {in[0] + done, in[1] + done};
            float* callOut[PluginHost::effectChannels] = {out[0] + done, out[1] + done};
            host.process(callIn, callOut, call, accumulate);
            done += static_cast<std::size_t>(call);
        }

        if (analysis)
            analysis->add(in, out, channels, got);
        if (asFloat) {
            for (std::size_t i = 0; i < got; ++i)
                for (int c = 0; c < channels; ++c)
                    interleaved[i * channels + c] = out[c][i];
            writer.writeFloat(interleaved.data(), got);
        } else if (format.pcmBits == 16) {
            writeConverted(converter, out, got, pcm16);
        } else {
            writeConverted(converter, out, got, pcm32);
        }
        counts.frames += static_cast<std::int64_t>(got);
        progress.update(counts.frames);
        Interruption::check();
    }
    counts.clipped = converter.clippedSamples();
    counts.offStep = converter.offStepSamples();
    return counts;
}

template <typename Sample>
void DitherJob::writeConverted(PcmConverter& converter, float* const* outputs, std::size_t frames,
                               std::vector<Sample>& buffer)
{
    converter.convert(outputs, source.channels(), frames, buffer.data());
    writer.writePcm(buffer.data(), frames);
}
