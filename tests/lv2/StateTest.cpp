// The LV2 state: the effect's bank and program number saved and restored
// byte for byte, the ports the truth after a restore, and any damaged or
// foreign state refused without a change.
#include <atomic>
#include <cstring>
#include <limits>
#include <thread>

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>

#include "Reference.h"
#include "lv2/HostFeatures.h"

namespace {

const Lv2Plugin& stereo = lv2Plugins[0];
const Lv2Plugin& mono = lv2Plugins[1];
constexpr std::size_t frames = 512;
// The stride between programs in a bank: program p starts at p * programBytes.
constexpr std::size_t programBytes = PluginHost::programChunkSize;

// URIDs belong to the map that issued them, so keys are made from the instance whose state they
// will index.
struct Keys {
    std::uint32_t bank, program, chunk, integer;
    explicit Keys(UridMap& map)
        : bank(map.map(bankKeyUri)), program(map.map(programKeyUri)), chunk(map.map(LV2_ATOM__Chunk)),
          integer(map.map(LV2_ATOM__Int))
    {
    }
};

// Shifts the bits out from the top, so the result does not depend on the machine's byte order:
// 1.0f, 0x3F800000, becomes 3F 80 00 00. The caller must see that four bytes exist from at onward.
void writeFloatMsbFirstAt(std::vector<std::uint8_t>& bytes, std::size_t at, float value)
{
    std::uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(word >> (24 - 8 * i));
}

// Unlike the floats in the bank, the number is stored in the machine's own byte order. The type
// and flags stay as they were.
void setProgram(SavedState& state, const Keys& keys, std::int32_t program)
{
    auto& bytes = state[keys.program].bytes;
    bytes.resize(sizeof program);
    std::memcpy(bytes.data(), &program, sizeof program);
}

// A state saved after a run with the given settings.
SavedState savedAfterRun(Lv2Instance& lv2, const Settings& settings)
{
    // The ports reach the effect during a run, so the settings would be missing from a state saved
    // before one.
    runPlan(lv2, {{frames, settings}}, HostFeatures::defaultMaxBlock);
    SavedState state;
    EXPECT_EQ(lv2.save(state), LV2_STATE_SUCCESS);
    return state;
}

TEST(Lv2State, SaveRestoreSaveIsByteIdentical)
{
    Lv2Instance first(stereo, 44100.0, frames);
    SavedState saved = savedAfterRun(first, {24, true, true});
    Keys keys(first.urids());
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[keys.bank].bytes.size(), PluginHost::bankChunkSize);
    EXPECT_EQ(saved[keys.bank].type, keys.chunk);
    EXPECT_EQ(saved[keys.program].type, keys.integer);
    EXPECT_TRUE(saved[keys.bank].flags & LV2_STATE_IS_PORTABLE);
    // The current program holds what the ports set: 1.0, 1.0, 1.0.
    const std::uint8_t one[] = {0x3F, 0x80, 0x00, 0x00};
    // The current program is the first one, so its three values open the bank, four bytes each.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::memcmp(saved[keys.bank].bytes.data() + 4 * i, one, 4), 0) << "value " << i;

    // Another instance, of the other plug-in, with URIDs of its own.
    Lv2Instance second(mono, 48000.0, frames);
    SavedState translated;
    Keys other(second.urids());
    // Both the keys and the type numbers are URIDs and have to be replaced; the bytes and flags
    // carry over unchanged.
    translated[other.bank] = {saved[keys.bank].bytes, other.chunk, saved[keys.bank].flags};
    translated[other.program] = {saved[keys.program].bytes, other.integer, saved[keys.program].flags};
    ASSERT_EQ(second.restore(translated), LV2_STATE_SUCCESS);
    // No run comes between restore and save, since it would put the port values over the restored
    // ones.
    SavedState again;
    ASSERT_EQ(second.save(again), LV2_STATE_SUCCESS);
    EXPECT_EQ(again, translated);
}

TEST(Lv2State, RenamedProgramsAndTheProgramNumberComeBack)
{
    Lv2Instance lv2(stereo, 44100.0, frames);
    SavedState state = savedAfterRun(lv2, {16, false, false});
    Keys keys(lv2.urids());
    auto& bank = state[keys.bank].bytes;
    // Nine bytes include the terminator. Whatever the old name left behind it stays in the field
    // and must come back too, as the whole bank is compared.
    std::memcpy(bank.data() + programBytes + kProgramNameOffset, "Mastered\0", 9);
    // The third value of the fourth program, which is not the selected one, so the whole bank has
    // to be kept and not just the current program.
    writeFloatMsbFirstAt(bank, 3 * programBytes + 8, 2.0f / 3.0f);
    setProgram(state, keys, 2);

    // The state goes in untranslated, which needs both stereo instances to give the URIs the same
    // numbers.
    Lv2Instance fresh(stereo, 44100.0, frames);
    ASSERT_EQ(fresh.restore(state), LV2_STATE_SUCCESS);
    SavedState again;
    ASSERT_EQ(fresh.save(again), LV2_STATE_SUCCESS);
    EXPECT_EQ(again, state);
}

TEST(Lv2State, AfterARestoreThePortsAreTheTruthAgain)
{
    // The ports stay at 8 bits, low level, gate on; the restored state says
    // 24 bits, normal level, gate off. The next run hands the ports over
    // again, although they did not change since the last run.
    const Settings ports{8, true, true};
    Lv2Instance other(stereo, 44100.0, frames);
    SavedState restored = savedAfterRun(other, {24, false, false});
    Lv2Instance lv2(stereo, 44100.0, frames);
    SavedState expected = savedAfterRun(lv2, ports);
    // If the two states were equal, the checks below would pass even if restore did nothing.
    ASSERT_NE(restored, expected);

    ASSERT_EQ(lv2.restore(restored), LV2_STATE_SUCCESS);
    SavedState afterRestore;
    lv2.save(afterRestore);
    EXPECT_EQ(afterRestore, restored);
    // Writes the same control values as before the restore. An adapter that compared them with the
    // last run's and skipped equal ones would stay at the restored 24 bits.
    EXPECT_EQ(savedAfterRun(lv2, ports), expected);
}

// One way to spoil a good state, edited in place, and the exact status that restore must answer.
// The function is a plain pointer, so the lambdas in the table cannot capture anything.
struct Damage {
    const char* what;
    void (*apply)(SavedState& state, const Keys& keys);
    LV2_State_Status status;
};

// A missing property, a wrong type, and a wrong size or value each have their own status. Program
// numbers run from 0 to 3, so -1 and 4 are the nearest ones outside.
const Damage damages[] = {
    {"no bank", [](SavedState& s, const Keys& k) { s.erase(k.bank); }, LV2_STATE_ERR_NO_PROPERTY},
    {"no program", [](SavedState& s, const Keys& k) { s.erase(k.program); }, LV2_STATE_ERR_NO_PROPERTY},
    {"nothing", [](SavedState& s, const Keys&) { s.clear(); }, LV2_STATE_ERR_NO_PROPERTY},
    {"bank as an integer", [](SavedState& s, const Keys& k) { s[k.bank].type = k.integer; },
     LV2_STATE_ERR_BAD_TYPE},
    {"program as a chunk", [](SavedState& s, const Keys& k) { s[k.program].type = k.chunk; },
     LV2_STATE_ERR_BAD_TYPE},
    {"bank one byte short", [](SavedState& s, const Keys& k) { s[k.bank].bytes.pop_back(); },
     LV2_STATE_ERR_UNKNOWN},
    {"bank one byte long", [](SavedState& s, const Keys& k) { s[k.bank].bytes.push_back(0); },
     LV2_STATE_ERR_UNKNOWN},
    {"a program chunk for a bank", [](SavedState& s, const Keys& k) { s[k.bank].bytes.resize(programBytes); },
     LV2_STATE_ERR_UNKNOWN},
    {"program number of 8 bytes", [](SavedState& s, const Keys& k) { s[k.program].bytes.resize(8); },
     LV2_STATE_ERR_UNKNOWN},
    {"program -1", [](SavedState& s, const Keys& k) { setProgram(s, k, -1); }, LV2_STATE_ERR_UNKNOWN},
    {"program 4", [](SavedState& s, const Keys& k) { setProgram(s, k, 4); }, LV2_STATE_ERR_UNKNOWN},
    {"a value not a number",
     [](SavedState& s, const Keys& k) {
         // The second value of the third program: a bad value must be found in programs that are
         // not selected, too.
         writeFloatMsbFirstAt(s[k.bank].bytes, 2 * programBytes + 4, std::numeric_limits<float>::quiet_NaN());
     },
     LV2_STATE_ERR_UNKNOWN},
    {"a value above 1",
     [](SavedState& s, const Keys& k) { writeFloatMsbFirstAt(s[k.bank].bytes, 3 * programBytes + 8, 2.0f); },
     LV2_STATE_ERR_UNKNOWN},
    {"a value below 0", [](SavedState& s, const Keys& k) { writeFloatMsbFirstAt(s[k.bank].bytes, 0, -0.5f); },
     LV2_STATE_ERR_UNKNOWN},
    {"a name without its terminator",
     [](SavedState& s, const Keys& k) {
         // Fills the name field to its last byte, so no zero is left anywhere in it.
         std::memset(s[k.bank].bytes.data() + 3 * programBytes + kProgramNameOffset, 'x', kProgramNameSize);
     },
     LV2_STATE_ERR_UNKNOWN},
};

TEST(Lv2State, DamagedOrForeignStateIsRefusedAndChangesNothing)
{
    Lv2Instance source(stereo, 44100.0, frames);
    // Differs from the state below in bits, level and gate, so even a partly applied restore would
    // show in the comparison.
    SavedState good = savedAfterRun(source, {20, true, false});
    Lv2Instance lv2(stereo, 44100.0, frames);
    SavedState before = savedAfterRun(lv2, {8, false, true});
    Keys keys(lv2.urids());
    // One instance takes every damaged state in turn without a run in between, as a run would hand
    // the ports over and could hide a change.
    for (const Damage& damage : damages) {
        SavedState damaged = good;
        damage.apply(damaged, keys);
        EXPECT_EQ(lv2.restore(damaged), damage.status) << damage.what;
        SavedState after;
        lv2.save(after);
        EXPECT_EQ(after, before) << damage.what;
    }
    // The good state itself is taken.
    EXPECT_EQ(lv2.restore(good), LV2_STATE_SUCCESS);
}

TEST(Lv2State, WithoutAUridMapThereIsNoStateButTheSoundIsTheSame)
{
    const std::vector<Step> plan = {{frames, Settings{24, true, true}}};
    Lv2Instance lv2(stereo, 44100.0, frames, HostOptions{std::nullopt, false});
    ASSERT_TRUE(lv2.valid());
    fillTestSignal(lv2.inputs, frames);
    runPlan(lv2, plan, HostFeatures::defaultMaxBlock);
    Channels expected = referenceOutput(2, 44100.0f, HostFeatures::defaultMaxBlock, lv2.inputs, plan);
    for (std::uint32_t ch = 0; ch < 2; ++ch)
        EXPECT_TRUE(std::equal(expected[ch].begin(), expected[ch].end(), lv2.outputs[ch].begin()));
    SavedState state;
    EXPECT_EQ(lv2.save(state), LV2_STATE_ERR_NO_FEATURE);
    // The state is still empty here, so this status, and not the one for a missing property, shows
    // that the map is checked before the contents.
    EXPECT_EQ(lv2.restore(state), LV2_STATE_ERR_NO_FEATURE);
}

TEST(Lv2State, SavingWhileTheAudioThreadRuns)
{
    // LV2 lets a host save during run(); the port values change on every
    // run meanwhile.
    Lv2Instance lv2(stereo, 44100.0, frames);
    Keys keys(lv2.urids());
    lv2.activate();
    std::atomic<bool> done{false};
    std::thread audio([&] {
        // Goes on until the saves are done, but for at least 200 runs, so a quick saving loop
        // cannot end the audio early.
        for (int i = 0; !done.load(std::memory_order_acquire) || i < 200; ++i) {
            lv2.setControl("bits", (i & 1) ? 24.0f : 8.0f);
            lv2.run(0, 64);
        }
    });
    // The checks in this loop are EXPECT and not ASSERT: an early return would destroy a thread
    // that is not joined, which ends the whole process.
    for (int i = 0; i < 200; ++i) {
        SavedState state;
        EXPECT_EQ(lv2.save(state), LV2_STATE_SUCCESS);
        EXPECT_EQ(state[keys.bank].bytes.size(), PluginHost::bankChunkSize);
    }
    done.store(true, std::memory_order_release);
    // The thread uses the instance and the flag by reference, and deactivate must not overlap a
    // run, so the join comes first.
    audio.join();
    lv2.deactivate();
}

} // namespace
