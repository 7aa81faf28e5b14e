// dither_bench: the dither engine for 2 channels at 16 bits, through the
// processor's overwriting call as a host makes it, per call size and per
// path of the silence gate; every time is also given as a multiple of
// memcpy's time for the same bytes, measured in the same run.
//
//   dither_bench             every call size
//   dither_bench 64 512      only these call sizes (0: the large buffer)
//
// Each case runs for a fixed time in many short rounds and keeps its best
// round, which is the figure least disturbed by other work on the machine.
// The rounds of every case and call size are taken in turn, so that a slow
// spell of the machine falls on all of them alike rather than on the ones
// being measured when it came: sizes and paths are compared. Slow spells
// on a shared machine last seconds, so many short rounds give every case
// more chances of a quiet one than a few long rounds in the same time. The
// clock is read once per batch of calls, not per call: under wine a clock
// read costs as much as a small call's whole work.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dsp/BlockProcessor.h"
#include "dsp/NoiseDither.h"

namespace {

constexpr int kChannels = 2;
constexpr int kLargeFrames = 16 << 20; // 64 MiB per channel and direction: far beyond any cache
constexpr int kCallSizes[] = {16, 64, 441, 480, 500, 512, 4096, kLargeFrames};
constexpr int kRounds = 20;
constexpr double kRoundSeconds = 0.05;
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

// The inputs of a signal, per channel.
using SignalData = std::vector<std::vector<float>>;

SignalData makeSignal(Signal signal, int length)
{
    SignalData data(kChannels, std::vector<float>(length));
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
    return data;
}

// A call's inputs and outputs, one after the other in one page-aligned block,
// their starts a quarter of a page apart modulo the page. So every build
// and run measures the same layout, whatever the heap held before; and no
// load waits on a store to another buffer only because the two addresses
// agree in their low 12 bits, which costs memcpy itself up to half its
// speed on 64-frame calls.
struct Buffers {
    static constexpr int kPageFloats = 1024; // 4 KiB
    static constexpr int kBufferCount = 2 * kChannels;

    explicit Buffers(int length)
        : length(length), block(static_cast<std::size_t>(strideFor(length)) * kBufferCount + kPageFloats)
    {
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(block.data());
        const std::size_t skip =
            (sizeof(float) * kPageFloats - at % (sizeof(float) * kPageFloats)) / sizeof(float);
        float* base = block.data() + skip;
        const std::size_t stride = static_cast<std::size_t>(strideFor(length));
        for (int ch = 0; ch < kChannels; ++ch) {
            inputs[ch] = base + ch * stride;
            outputs[ch] = base + (kChannels + ch) * stride;
        }
    }
    // Floats from one buffer's start to the next: whole pages and a quarter.
    static int strideFor(int length)
    {
        return (length + kPageFloats - 1) / kPageFloats * kPageFloats + kPageFloats / kBufferCount;
    }

    void load(const SignalData& signal)
    {
        for (int ch = 0; ch < kChannels; ++ch)
            std::copy(signal[ch].begin(), signal[ch].begin() + length, inputs[ch]);
    }

    int length;
    std::vector<float> block;
    float* inputs[kChannels];
    float* outputs[kChannels];
};

// Samples per second of one round of `call`, which handles `frames` frames.
double measureRound(int frames, const std::function<void()>& call)
{
    using Clock = std::chrono::steady_clock;
    const int batch = std::max(1, kFramesPerClockRead / frames);
    long long calls = 0;
    const Clock::time_point start = Clock::now();
    double elapsed = 0.0;
    do {
        for (int k = 0; k < batch; ++k)
            call();
        calls += batch;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < kRoundSeconds);
    return double(calls) * frames * kChannels / elapsed;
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
constexpr Signal kSignals[] = {Signal::Music, Signal::Silence, Signal::Rearmed};

// One line of the report: what it times, and its best round so far.
struct Timed {
    std::string size;
    const char* name;
    int frames;
    std::function<void()> prepare; // before each round: the inputs its calls read
    std::function<void()> call;
    const Timed* floor; // memcpy at the same size, or none for memcpy itself
    double best = 0.0;
};

// Everything one call size needs, kept for the whole run. The cases that
// reuse the one buffer load their signal into it before each of their rounds.
struct SizeRun {
    explicit SizeRun(int frames) : frames(frames), shared(frames)
    {
        for (Signal s : kSignals)
            signals.emplace(s, makeSignal(s, frames));
    }
    const SignalData& signal(Signal s) const { return signals.at(s); }

    int frames;
    Buffers shared;
    std::map<Signal, SignalData> signals;
    std::vector<std::unique_ptr<Buffers>> walked;
    std::vector<std::unique_ptr<BlockProcessor>> processors;
    std::unique_ptr<NoiseDither> reference;
};

void addSize(SizeRun& run, std::deque<Timed>& report)
{
    const int frames = run.frames;
    const std::string size = frames == kLargeFrames ? "16M" : std::to_string(frames);
    Buffers& b = run.shared;
    const SignalData& music = run.signal(Signal::Music);
    report.push_back({size, "memcpy", frames, [&b, &music] { b.load(music); },
                      [&b, frames] {
                          for (int ch = 0; ch < kChannels; ++ch)
                              std::memcpy(b.outputs[ch], b.inputs[ch], sizeof(float) * frames);
                      },
                      nullptr});
    const Timed* floor = &report.back();
    for (const Case& c : kCases) {
        // Calls that walk on need the frames after the last call's too, up
        // to the interval; they have buffers of their own.
        Buffers* buffers = &b;
        std::function<void()> prepare = [&b, &signal = run.signal(c.signal)] { b.load(signal); };
        if (c.walks && frames % kRearmInterval != 0) {
            run.walked.push_back(std::make_unique<Buffers>(frames + kRearmInterval));
            buffers = run.walked.back().get();
            buffers->load(makeSignal(c.signal, frames + kRearmInterval));
            prepare = [] {};
        }
        // Overwriting calls use none of the processor's scratch buffers;
        // sized to a block, they keep the large buffer's cases within a
        // 32-bit process's memory.
        run.processors.push_back(std::make_unique<BlockProcessor>(
            kChannels, 44100.0, kChannels, std::min(frames, BlockProcessor::kMaxBlock)));
        BlockProcessor& processor = *run.processors.back();
        configure(processor, c.gate);
        report.push_back({size, c.name, frames, prepare,
                          [buffers, &processor, frames, walks = c.walks, offset = 0]() mutable {
                              const float* inputs[kChannels];
                              float* outputs[kChannels];
                              for (int ch = 0; ch < kChannels; ++ch) {
                                  inputs[ch] = buffers->inputs[ch] + offset;
                                  outputs[ch] = buffers->outputs[ch] + offset;
                              }
                              processor.process(inputs, outputs, frames, false);
                              if (walks)
                                  offset = (offset + frames) % kRearmInterval;
                          },
                          floor});
    }
    if (frames == 512) {
        run.reference = std::make_unique<NoiseDither>(kChannels, 2048);
        NoiseDither& reference = *run.reference;
        reference.setNullGuard(0);
        reference.setMode(0);
        report.push_back(
            {size, "reference, gate off", frames, [&b, &music] { b.load(music); },
             [&b, &reference, frames] { reference.processReference(b.inputs, b.outputs, frames); }, floor});
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::printf("dither_bench: 2 channels, 16 bits, overwriting calls; best of %d rounds of %.2f s, "
                "the rounds of every case and size taken in turn\n",
                kRounds, kRoundSeconds);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        const int frames = std::atoi(argv[i]);
        sizes.push_back(frames > 0 ? frames : kLargeFrames);
    }
    if (sizes.empty())
        sizes.assign(std::begin(kCallSizes), std::end(kCallSizes));
    std::deque<SizeRun> runs; // a deque: the report keeps references into it
    std::deque<Timed> report;
    for (int frames : sizes) {
        runs.emplace_back(frames);
        addSize(runs.back(), report);
    }
    for (int round = 0; round < kRounds; ++round)
        for (Timed& t : report) {
            t.prepare();
            t.best = std::max(t.best, measureRound(t.frames, t.call));
        }
    for (const Timed& t : report) {
        if (t.floor == nullptr) {
            std::printf("%-6s %-31s %8.1f Msamples/s\n", t.size.c_str(), t.name, t.best / 1e6);
            continue;
        }
        std::printf("%-6s %-31s %8.1f Msamples/s  %6.2f x memcpy  %6.3f ns/sample\n", t.size.c_str(), t.name,
                    t.best / 1e6, t.floor->best / t.best, 1e9 / t.best);
    }
    return 0;
}
