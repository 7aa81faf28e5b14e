/*
 * Runs the code under test inside the test process and returns its results as plain values. One
 * function calls the stipple tool with string streams for its two outputs; the other plays a sound
 * through the effect as a host would. Each call builds its own streams or host.
 */
#include "ToolRun.h"
#include "core/DitherParameters.h"

#include <sstream>

#include "support/HostAnswers.h"
#include "tools/testhost/Stereo.h"
#include "tools/stipple/StippleTool.h"
#include "tools/testhost/TestHost.h"

// The arguments start with the first option or file, without a program name.
ToolRun runStipple(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    int code = StippleTool::run(args, out, err, false);
    return {code, out.str(), err.str()};
}

Sound effectOutput(const Sound& input, const EffectParameters& parameters)
{
    constexpr int block = 512;
    const int channels = input.channels;
    TestHost host;
    host.answerWith(
        [channels](const HostRequest& request) { return answerWithPins(request, channels, true); });
    EffectRecord* record = host.open();
    EXPECT_NE(record, nullptr);
    Sound output;
    if (!record)
        return output;
    // Rate, block size and parameters are set before the effect is switched on, and sound follows
    // last.
    TestHost::dispatch(record, EffectOpcode::SampleRateChange, 0, 0, nullptr,
                       static_cast<float>(input.sampleRate));
    TestHost::dispatch(record, EffectOpcode::BlockSizeChange, 0, block);
    TestHost::setParameter(record, ParamNullGuard, parameters.nullGuard);
    TestHost::setParameter(record, ParamMode, parameters.mode);
    TestHost::setParameter(record, ParamQuant, parameters.quant);
    TestHost::dispatch(record, EffectOpcode::ActiveChange, 0, 1);

    const std::size_t frames = input.frames();
    Stereo in(frames), out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        in.left[i] = input.samples[i * channels];
        // Mono input feeds both sides, and only the left side is read back for it below.
        in.right[i] = input.samples[i * channels + (channels > 1 ? 1 : 0)];
    }
    for (std::size_t done = 0; done < frames; done += block) {
        // The last block may be shorter: 1300 frames go as 512, 512 and 276.
        int count = static_cast<int>(std::min<std::size_t>(block, frames - done));
        TestHost::processOverwriting(record, in.channels(done), out.channels(done), count);
    }
    host.close(record);

    output.channels = channels;
    output.sampleRate = input.sampleRate;
    output.samples.resize(frames * channels);
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            output.samples[i * channels + c] = c == 0 ? out.left[i] : out.right[i];
    return output;
}
