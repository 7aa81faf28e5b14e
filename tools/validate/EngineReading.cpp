#include "tools/validate/EngineReading.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/WordLengths.h"

namespace {

constexpr float kSteady = 0.3f;        // far above the gate's threshold, far inside full scale
constexpr float kUnwritten = 12345.0f; // no dithered 0.3 or silence comes near it
constexpr std::int32_t kSignalFrames = 4096;
constexpr std::int32_t kSilenceFrames = 12000; // longer than the gate's hold of 11000 frames
constexpr std::int32_t kTailFrames = 256;      // silence that must have passed untouched
// The normal level's error reaches about -5 steps (noise down to -4 steps,
// then the cut), the low level's stays above -3.
constexpr double kLowestLowError = -3.5;

struct Run {
    std::vector<float> left, right;
    explicit Run(std::int32_t frames) : left(frames, kUnwritten), right(frames, kUnwritten) {}
};

Run play(const Instance& effect, float level, std::int32_t frames, std::int32_t callFrames)
{
    std::vector<float> inLeft(frames, level), inRight(frames, level);
    Run out(frames);
    for (std::int32_t done = 0; done < frames;) {
        const std::int32_t n = std::min(callFrames, frames - done);
        float* in[2] = {inLeft.data() + done, inRight.data() + done};
        float* outs[2] = {out.left.data() + done, out.right.data() + done};
        effect.process(in, outs, n);
        done += n;
    }
    return out;
}

bool onGrid(const std::vector<float>& samples, std::int32_t bits)
{
    const double stepsPerUnit = std::ldexp(1.0, bits - 1);
    return std::all_of(samples.begin(), samples.end(), [&](float y) {
        const double v = static_cast<double>(y) * stepsPerUnit;
        return std::floor(v) == v;
    });
}

} // namespace

EngineReading readEngine(const Instance& effect, std::int32_t callFrames)
{
    callFrames = std::max(callFrames, 1);
    EngineReading reading;
    const Run signal = play(effect, kSteady, kSignalFrames, callFrames);
    if (std::all_of(signal.left.begin(), signal.left.end(), [](float y) { return y == kUnwritten; }))
        return reading;
    reading.available = true;
    for (const WordLength& word : kWordLengths) { // coarsest first
        if (onGrid(signal.left, word.bits)) {
            reading.bits = word.bits;
            break;
        }
    }
    if (reading.bits != 0) {
        const double stepsPerUnit = std::ldexp(1.0, reading.bits - 1);
        double lowest = 0.0;
        for (float y : signal.left)
            lowest = std::min(lowest, (static_cast<double>(y) - kSteady) * stepsPerUnit);
        reading.low = lowest > kLowestLowError;
    }
    const Run silence = play(effect, 0.0f, kSilenceFrames, callFrames);
    reading.gate = std::all_of(silence.left.end() - kTailFrames, silence.left.end(),
                               [](float y) { return y == 0.0f && !std::signbit(y); });
    return reading;
}
