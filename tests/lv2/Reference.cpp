/*
 * Plays one plan of steps along two routes, straight through the effect and through an LV2
 * instance, so that a test can compare the two outputs sample by sample. Both routes take a step
 * in the same order: restart if asked, then new settings, then its frames at a running offset into
 * buffers that span the whole plan. They differ in how they cut a step into calls, which must not
 * be audible. The input buffers must hold at least as many frames as the plan adds up to.
 */
#include "Reference.h"

#include <algorithm>
#include <iterator>

#include "core/DitherParameters.h"

namespace {

void apply(PluginHost& host, const Settings& settings)
{
    host.setParameter(ParamQuant, kWordLengths[wordLengthIndex(settings.bits)].normalized);
    host.setParameter(ParamMode, settings.low ? 1.0f : 0.0f);
    host.setParameter(ParamNullGuard, settings.nullGuard ? 1.0f : 0.0f);
}

// The counterpart of apply: the port takes the bits themselves, 24 as 24.0f, where the effect
// takes a normalised value from the word length table.
void setControls(Lv2Instance& lv2, const Settings& settings)
{
    lv2.setControl("bits", static_cast<float>(settings.bits));
    lv2.setControl("level", settings.low ? 1.0f : 0.0f);
    lv2.setControl("nullguard", settings.nullGuard ? 1.0f : 0.0f);
}

} // namespace

void fillTestSignal(Channels& channels, std::size_t frames)
{
    // The fixed seed makes each fill repeatable, and it runs on from one channel to the next, so
    // the channels get different noise.
    std::uint32_t seed = 12345;
    for (std::size_t c = 0; c < channels.size(); ++c) {
        channels[c].assign(frames, 0.0f);
        for (std::size_t i = 0; i < frames; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // For 20000 frames the silence covers 3333 up to, but not including, 13333.
            bool silent = i >= frames / 6 && i < frames * 4 / 6;
            float noise = static_cast<float>(static_cast<std::int32_t>(seed)) / 2147483648.0f;
            channels[c][i] = silent ? 0.0f : noise * (c == 0 ? 1e-3f : 3e-4f);
        }
    }
}

std::size_t planFrames(const std::vector<Step>& plan)
{
    std::size_t frames = 0;
    for (const Step& step : plan)
        frames += step.frames;
    return frames;
}

Channels referenceOutput(std::uint32_t channels, float rate, int maxBlock, const Channels& input,
                         const std::vector<Step>& plan, const std::function<void(PluginHost&)>& prepare)
{
    const std::size_t frames = planFrames(plan);
    Channels output(channels, std::vector<float>(frames));
    // Takes the second output when there is one channel, as process is still handed two pointers;
    // the input is then passed twice.
    std::vector<float> spare(frames);
    PluginHost host(static_cast<int>(channels), rate, maxBlock);
    if (prepare)
        prepare(host);
    host.activate();
    std::size_t offset = 0;
    for (const Step& step : plan) {
        if (step.restart) {
            host.deactivate();
            host.activate();
        }
        if (step.settings)
            apply(host, *step.settings);
        for (std::size_t end = offset + step.frames; offset < end;) {
            // With a maximum of 1024, a step of 2500 frames runs as 1024, 1024 and 452.
            int piece = static_cast<int>(std::min<std::size_t>(end - offset, maxBlock));
            std::uint32_t second = channels > 1 ? 1 : 0;
            float* in[2] = {const_cast<float*>(input[0].data()) + offset,
                            const_cast<float*>(input[second].data()) + offset};
            float* out[2] = {output[0].data() + offset,
                             channels > 1 ? output[1].data() + offset : spare.data() + offset};
            host.process(in, out, piece, false);
            offset += piece;
        }
    }
    host.deactivate();
    return output;
}

void runPlan(Lv2Instance& lv2, const std::vector<Step>& plan, std::uint32_t maxBlock, bool inPlace)
{
    // The empty piece does not move the offset, but next still advances, so the loop ends. The
    // sizes carry on across steps instead of starting over.
    const std::uint32_t pieces[] = {1, 0, 2, maxBlock, maxBlock + 1, 3 * maxBlock + 7};
    std::size_t next = 0, offset = 0;
    lv2.activate();
    for (const Step& step : plan) {
        if (step.restart) {
            lv2.deactivate();
            lv2.activate();
        }
        if (step.settings)
            setControls(lv2, *step.settings);
        for (std::size_t end = offset + step.frames; offset < end;) {
            // Cut at the end of the step, so that the next settings land on their exact frame.
            // With a maximum of 256, 512 frames run as 1, 0, 2, 256 and 253.
            std::uint32_t piece = static_cast<std::uint32_t>(
                std::min<std::size_t>(pieces[next++ % std::size(pieces)], end - offset));
            lv2.run(offset, piece, inPlace);
            offset += piece;
        }
    }
    lv2.deactivate();
}
