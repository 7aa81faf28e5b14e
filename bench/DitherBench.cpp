// dither_bench: the dither engine for 2 channels at 16 bits, through the
// processor's overwriting call as a host makes it, per call size and per
// path of the silence gate; every time is also given as a multiple of
// memcpy's time for the same bytes, measured in the same run.
//
//   dither_bench             every call size
//   dither_bench 64 512      only these call sizes (0: the large buffer)
//
// Each case runs for a fixed time in several rounds and keeps its best round,
// which is the figure least disturbed by other work on the machine. The clock
// is read once per batch of calls, not per call: under wine a clock read
// costs as much as a small call's whole work.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dsp/BlockProcessor.h"
#include "dsp/NoiseDither.h"

namespace {

constexpr int kChannels = 2;
constexpr int kLargeFrames = 16 << 20; // 64 MiB per channel and direction: far beyond any cache
constexpr int kCallSizes[] = {16, 64, 441, 480, 500, 512, 4096, kLargeFrames};
constexpr int kRounds = 5;
constexpr double kRoundSeconds = 0.2;
constexpr int kFramesPerClockRead = 1 << 16;
constexpr double kTwoPi = 6.283185307179586;
constexpr int kRearmInterval = 8192; // well inside the hold, so it never runs out

// What the inputs hold for a case.
enum class Signal {
    Music,   // a few partials and a little noise, around -20 dBFS: crosses zero all the time
    Silence, // digital zero
    // Zero but for one sample above the gate's threshold every kRearmInterval
    // frames: the hold never runs out.
    Rearmed,
};

struct Buffers {
    explicit Buffers(int length) : length(length), data(2 * kChannels, std::vector<float>(length))
    {
        for (int ch = 0; ch < kChannels; ++ch) {
            inputs[ch] = data[ch].data();
            outputs[ch] = data[kChannels + ch].data();
        }
    }

    void fill(Signal signal)
    {
        std::uint32_t state = 12345;
        for (int ch = 0; ch < kChannels; ++ch)
            for (int i = 0; i < length; ++i) {
                float x = 0.0f;
                if (signal == Signal::Music) {
                    state = state * 1664525u + 1013904223u;
                    const double t = (i + 37 * ch) / 44100.0;
                    x = static_cast<float>(
                        0.05 * std::sin(kTwoPi * 110.0 * t) + 0.03 * std::sin(kTwoPi * 659.0 * t) +
                        0.01 * std::sin(kTwoPi * 3951.0 * t) + 0.002 * ((state >> 8) / 8388608.0 - 1.0));
                } else if (signal == Signal::Rearmed && ch == 0 && i % kRearmInterval == 0) {
                    x = 0.5f;
                }
                data[ch][i] = x;
            }
    }

    int length;
    std::vector<std::vector<float>> data;
    const float* inputs[kChannels];
    float* outputs[kChannels];
};

// Best samples per second over the rounds of `call`, which handles `frames` frames.
double measure(int frames, const std::function<void()>& call)
{
    using Clock = std::chrono::steady_clock;
    const int batch = std::max(1, kFramesPerClockRead / frames);
    double best = 0.0;
    for (int round = 0; round < kRounds; ++round) {
        long long calls = 0;
        const Clock::time_point start = Clock::now();
        double elapsed = 0.0;
        do {
            for (int k = 0; k < batch; ++k)
                call();
            calls += batch;
            elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        } while (elapsed < kRoundSeconds);
        best = std::max(best, double(calls) * frames * kChannels / elapsed);
    }
    return best;
}

// A processor at 16 bits, normal noise, with the gate as given.
void configure(BlockProcessor& processor, bool gate)
{
    processor.setGate(gate ? 1 : 0);
    processor.setLevel(0);
    processor.setWordLength(16);
}

// A case's calls reuse the one buffer, or walk on through the stream that
// the inputs repeat every kRearmInterval frames, as a host plays it: each
// call takes the frames after the last one's.
struct Case {
    const char* name;
    Signal signal;
    bool gate;
    bool walks;
};
constexpr Case kCases[] = {
    {"gate off, music", Signal::Music, false, false},
    {"gate on, music", Signal::Music, true, false},
    {"gate on, silence open", Signal::Silence, true, false},
    // Calls walk on through the stream: most calls shorter than
    // kRearmInterval hold nothing but zeros.
    {"gate on, silence held", Signal::Rearmed, true, true},
    // Calls shorter than kRearmInterval all hold the signal, in their first
    // frame: the gate finds the last signal there after reading the whole call.
    {"gate on, held, signal each call", Signal::Rearmed, true, false},
};

void runSize(int frames)
{
    Buffers b(frames);
    b.fill(Signal::Music);
    const double floor = measure(frames, [&] {
        for (int ch = 0; ch < kChannels; ++ch)
            std::memcpy(b.outputs[ch], b.inputs[ch], sizeof(float) * frames);
    });
    const std::string size = frames == kLargeFrames ? "16M" : std::to_string(frames);
    std::printf("%-6s %-31s %8.1f Msamples/s\n", size.c_str(), "memcpy", floor / 1e6);
    for (const Case& c : kCases) {
        // Calls that walk on need the frames after the last call's too, up
        // to the interval; they have buffers of their own, so that the other
        // cases keep the one buffer the size of a call.
        const bool longer = c.walks && frames % kRearmInterval != 0;
        Buffers walked(longer ? frames + kRearmInterval : 0);
        Buffers& buffers = longer ? walked : b;
        buffers.fill(c.signal);
        BlockProcessor processor(kChannels, 44100.0, kChannels, frames);
        configure(processor, c.gate);
        int offset = 0;
        const double rate = measure(frames, [&] {
            const float* inputs[kChannels];
            float* outputs[kChannels];
            for (int ch = 0; ch < kChannels; ++ch) {
                inputs[ch] = buffers.inputs[ch] + offset;
                outputs[ch] = buffers.outputs[ch] + offset;
            }
            processor.process(inputs, outputs, frames, false);
            if (c.walks)
                offset = (offset + frames) % kRearmInterval;
        });
        std::printf("%-6s %-31s %8.1f Msamples/s  %6.2f x memcpy  %6.3f ns/sample\n", size.c_str(), c.name,
                    rate / 1e6, floor / rate, 1e9 / rate);
    }
    if (frames == 512) {
        b.fill(Signal::Music);
        NoiseDither reference(kChannels, 2048);
        reference.setNullGuard(0);
        reference.setMode(0);
        const double rate = measure(frames, [&] { reference.processReference(b.inputs, b.outputs, frames); });
        std::printf("%-6s %-31s %8.1f Msamples/s  %6.2f x memcpy  %6.3f ns/sample\n", size.c_str(),
                    "reference, gate off", rate / 1e6, floor / rate, 1e9 / rate);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    std::printf("dither_bench: 2 channels, 16 bits, overwriting calls; best of %d rounds of %.2f s\n",
                kRounds, kRoundSeconds);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        const int frames = std::atoi(argv[i]);
        sizes.push_back(frames > 0 ? frames : kLargeFrames);
    }
    if (sizes.empty())
        sizes.assign(std::begin(kCallSizes), std::end(kCallSizes));
    for (int frames : sizes)
        runSize(frames);
    return 0;
}
