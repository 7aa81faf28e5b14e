// dither_bench: throughput of the dither engine for 2 channels at 16 bits,
// against memcpy of the same bytes measured in the same run.
//
// Each case runs for a fixed time in several rounds and keeps its best round,
// which is the figure least disturbed by other work on the machine. The clock
// is read once per batch of calls, not per call: under wine a clock read
// costs as much as a small block's whole work.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dsp/BlockProcessor.h"
#include "dsp/NoiseDither.h"

namespace {

constexpr int kChannels = 2;
constexpr int kLargeFrames = 16 << 20; // 128 MiB per direction: far beyond any cache
constexpr int kRounds = 5;
constexpr double kRoundSeconds = 0.25;
constexpr int kFramesPerClockRead = 1 << 16;

struct Buffers {
    explicit Buffers(int frames) : frames(frames), data(2 * kChannels, std::vector<float>(frames))
    {
        std::uint32_t state = 12345;
        for (int ch = 0; ch < kChannels; ++ch) {
            for (float& x : data[ch]) {
                state = state * 1664525u + 1013904223u;
                x = 0.1f * ((state >> 8) / 8388608.0f - 1.0f); // noise at -20 dB: the gate stays shut
            }
            inputs[ch] = data[ch].data();
            outputs[ch] = data[kChannels + ch].data();
        }
    }
    int frames;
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

struct Row {
    std::string name;
    double samplesPerSecond;
};

void report(const char* size, const std::vector<Row>& rows)
{
    const double floor = rows.front().samplesPerSecond;
    for (const Row& row : rows)
        std::printf("%-10s %-22s %9.1f Msamples/s  %5.2f x memcpy time\n", size, row.name.c_str(),
                    row.samplesPerSecond / 1e6, floor / row.samplesPerSecond);
}

// A processor at 16 bits, normal noise, with the gate as given.
void configure(BlockProcessor& processor, bool gate)
{
    processor.setGate(gate ? 1 : 0);
    processor.setLevel(0);
    processor.setWordLength(16);
}

std::vector<Row> runCases(Buffers& b)
{
    BlockProcessor gateOff(kChannels, 44100.0, kChannels, b.frames);
    BlockProcessor gateOn(kChannels, 44100.0, kChannels, b.frames);
    configure(gateOff, false);
    configure(gateOn, true);
    NoiseDither reference(kChannels, 2048);
    reference.setNullGuard(0);
    reference.setMode(0);
    std::vector<Row> rows;
    rows.push_back({"memcpy", measure(b.frames, [&] {
                        for (int ch = 0; ch < kChannels; ++ch)
                            std::memcpy(b.outputs[ch], b.inputs[ch], sizeof(float) * b.frames);
                    })});
    rows.push_back({"dither, gate off",
                    measure(b.frames, [&] { gateOff.process(b.inputs, b.outputs, b.frames, false); })});
    rows.push_back({"dither, gate on",
                    measure(b.frames, [&] { gateOn.process(b.inputs, b.outputs, b.frames, false); })});
    rows.push_back({"reference, gate off",
                    measure(b.frames, [&] { reference.processReference(b.inputs, b.outputs, b.frames); })});
    return rows;
}

} // namespace

int main()
{
    std::printf("dither_bench: 2 channels, 16 bits, best of %d rounds of %.2f s\n", kRounds, kRoundSeconds);
    for (int frames : {64, 512, 4096, kLargeFrames}) {
        Buffers buffers(frames);
        const std::string size = frames == kLargeFrames ? "16M" : std::to_string(frames);
        report(size.c_str(), runCases(buffers));
    }
    return 0;
}
