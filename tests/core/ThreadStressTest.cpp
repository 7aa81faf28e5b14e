// The host's two threads at once: one sets parameters, selects programs and
// imports chunks while the other runs audio calls. At the end the engine
// must hold the last values written and the change count must be right.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "EffectProbe.h"
#include "core/ChunkLayout.h"
#include "core/DitherParameters.h"
#include "dsp/NoiseDither.h"
#include "host/EffectOpcode.h"
#include "support/OwnedEngine.h"
#include "tools/testhost/Stereo.h"

namespace {

std::vector<std::uint8_t> randomProgram(std::mt19937& random)
{
    std::vector<std::uint8_t> chunk(kProgramChunkSize, 0);
    const std::uint32_t values[] = {0x00000000u, 0x3F800000u, 0x3EAAAAABu, 0x3F2AAAABu, 0x3ECCCCCDu};
    for (int slot = 0; slot < 3; ++slot) {
        const std::uint32_t word = values[random() % 5];
        for (int b = 0; b < 4; ++b) {
            chunk[4 * slot + b] = static_cast<std::uint8_t>(word >> (24 - 8 * b));
        }
    }
    std::strcpy(reinterpret_cast<char*>(chunk.data() + 12), "Stress");
    return chunk;
}

// The user-interface thread's part: a random mix of everything a host does
// there.
void driveUserInterface(EffectRecord* record, std::mt19937& random, int rounds)
{
    std::uniform_real_distribution<float> normalized(0.0f, 1.0f);
    const auto dispatch = [record](EffectOpcode opcode, std::int32_t index, std::intptr_t value, void* ptr) {
        return record->dispatchEntry(record, static_cast<std::int32_t>(opcode), index, value, ptr, 0.0f);
    };
    for (int round = 0; round < rounds; ++round) {
        switch (random() % 6) {
        case 0:
        case 1:
            record->setParameterEntry(record, static_cast<std::int32_t>(random() % 3), normalized(random));
            break;
        case 2:
            dispatch(EffectOpcode::ProgramSelect, 0, static_cast<std::intptr_t>(random() % 4), nullptr);
            break;
        case 3: {
            std::vector<std::uint8_t> chunk = randomProgram(random);
            dispatch(EffectOpcode::ChunkImport, 1, kProgramChunkSize, chunk.data());
            break;
        }
        case 4: {
            std::vector<std::uint8_t> bank;
            for (int k = 0; k < 4; ++k) {
                const std::vector<std::uint8_t> program = randomProgram(random);
                bank.insert(bank.end(), program.begin(), program.end());
            }
            dispatch(EffectOpcode::ChunkImport, 0, kBankChunkSize, bank.data());
            break;
        }
        default: {
            void* data = nullptr;
            dispatch(EffectOpcode::ChunkExport, static_cast<std::int32_t>(random() % 2), 0, &data);
            break;
        }
        }
    }
}

TEST(ThreadStress, TheLastValuesReachTheEngineAndTheCountsSettle)
{
    std::unique_ptr<EffectProbe> effect(openProbe());
    EffectRecord* record = &effect->record;

    // The audio thread: calls of random sizes up to the block size over a
    // signal that is never silent, so that the gate's state does not depend
    // on which values were current when.
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    std::size_t framesRun = 0;
    std::thread audio([&] {
        std::mt19937 random(5);
        Stereo input(1024, 0.25f), output(1024);
        while (!stop.load(std::memory_order_acquire)) {
            const std::int32_t frames = static_cast<std::int32_t>(1 + random() % 1024);
            record->processOverwritingEntry(record, input.channels(), output.channels(), frames);
            framesRun += static_cast<std::size_t>(frames);
            calls.fetch_add(1, std::memory_order_relaxed);
        }
    });
    // Both threads run for a good while at once, then the last values are
    // known ones.
    std::mt19937 random(3);
    for (int rounds = 0; rounds < 20000 || calls.load(std::memory_order_relaxed) < 1000; rounds += 100) {
        driveUserInterface(record, random, 100);
    }
    record->dispatchEntry(record, static_cast<std::int32_t>(EffectOpcode::ProgramSelect), 0, 3, nullptr,
                          0.0f);
    record->setParameterEntry(record, ParamNullGuard, 1.0f); // gate on
    record->setParameterEntry(record, ParamMode, 0.0f);      // normal level
    record->setParameterEntry(record, ParamQuant, 0.0f);     // 8 bits
    stop.store(true, std::memory_order_release);
    audio.join();

    // The next audio call hands the last values over: 8 bits, normal level,
    // and the gate on, which passes silence through untouched after 11000
    // silent frames. The engine alone, moved on by the same number of
    // frames, must give the same output.
    constexpr std::size_t kCheck = 13000;
    Stereo silence(kCheck), output(kCheck, 9.0f);
    for (std::size_t at = 0; at < kCheck; at += 1000) {
        record->processOverwritingEntry(record, silence.channels(at), output.channels(at), 1000);
    }
    EXPECT_EQ(effect->parameterSet().pendingChanges(), 0);
    EXPECT_EQ(effect->parameterSet().loadingDepth(), 0);
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(effect->parameterSet().isChanged(i)) << i;
    }
    EXPECT_EQ(effect->currentProcessor()->dither().wordLength(), 8);
    EXPECT_EQ(effect->currentProcessor()->dither().gain(), 1.0f);
    EXPECT_EQ(record->dispatchEntry(record, static_cast<std::int32_t>(EffectOpcode::ProgramQuery), 0, 0,
                                    nullptr, 0.0f),
              3);

    NoiseDither engine = makeEngine(2);
    Stereo signal(1024, 0.25f), scratch(1024);
    for (std::size_t left = framesRun; left > 0;) {
        const std::int32_t frames = static_cast<std::int32_t>(std::min<std::size_t>(left, 1024));
        engine.process(signal.channels(), scratch.channels(), frames);
        left -= static_cast<std::size_t>(frames);
    }
    engine.setNullGuard(1);
    engine.setMode(0);
    engine.setWordLength(8);
    Stereo expected(kCheck);
    engine.process(silence.channels(), expected.channels(), static_cast<std::int32_t>(kCheck));
    EXPECT_EQ(output.left, expected.left);
    EXPECT_EQ(output.right, expected.right);
    EXPECT_EQ(output.left.back(), 0.0f); // the gate opened: silence stays silence
}

} // namespace
