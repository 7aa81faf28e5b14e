/*
 * Checks ParameterSet from both sides: one writes values and data blocks, the other takes them,
 * guided by a change flag per parameter and a count of raised flags. Adding a tracked parameter
 * raises its flag, so the fixture starts with four pending changes, and tests that need a quiet
 * start call takeAll first. Getters leave the flags alone, while takes read the value and clear
 * its flag. The last test runs both sides on two threads at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "core/ParameterSet.h"

namespace {

// Three tracked parameters like the effect's, plus one untracked and one
// with a data block, so both kinds are covered.
class ParameterSetTest : public ::testing::Test {
  protected:
    ParameterSetTest()
    {
        set.addParameter(0, 0.0f, 0.0f, 1.0f, 1.0f, "", "Switch", 1, 1, 4);
        set.addParameter(1, 1.0f, 0.0f, 3.0f, 1.0f, "bit", "Steps", 1, 1, 4);
        // Step 0 makes this one continuous, and its minimum of -1 means conversions must add an
        // offset as well as scale.
        set.addParameter(2, 0.5f, -1.0f, 1.0f, 0.0f, "dB", "Smooth", 1, 1, 4);
        // The last argument but one is 0, which leaves the parameter untracked: a write stores the
        // value but raises no flag.
        set.addParameter(3, 0.0f, 0.0f, 1.0f, 0.0f, "", "Quiet", 0, 0, 4);
        set.addParameter(4, 0.0f, 0.0f, 1.0f, 0.0f, "", "Block", 0, 1, 8);
    }

    // Brings the change count to zero by consuming every value. Blocks and plain parameters need
    // different takes, and scratch is just large enough for the one 8-byte block.
    void takeAll()
    {
        for (std::int32_t i = 0; i < set.count(); ++i) {
            if (set.hasData(i)) {
                std::uint8_t scratch[8];
                set.takeData(i, scratch, 8, 0);
            } else {
                set.takePlain(i);
            }
        }
    }

    ParameterSet set{5};
};

TEST_F(ParameterSetTest, DescriptorsAreStoredAsGiven)
{
    const ParameterInfo* steps = set.info(1);
    ASSERT_NE(steps, nullptr);
    EXPECT_STREQ(steps->name, "Steps");
    EXPECT_STREQ(steps->label, "bit");
    EXPECT_FLOAT_EQ(steps->stepCount, 3.0f);
    EXPECT_FLOAT_EQ(steps->rangeReciprocal, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(set.info(2)->stepCount, 0.0f);
    EXPECT_EQ(set.info(5), nullptr);
    EXPECT_EQ(set.info(-1), nullptr);
    EXPECT_FALSE(set.hasData(1));
    EXPECT_TRUE(set.hasData(4));
    EXPECT_EQ(set.dataSize(4), 8);
}

TEST_F(ParameterSetTest, LongTextsAreCutToFifteenCharacters)
{
    // Adding at an index already in use replaces its descriptor. The cut is by character count
    // alone, so the name keeps the space that happens to be its fifteenth character.
    set.addParameter(0, 0.0f, 0.0f, 1.0f, 1.0f, "a label far too long", "a name far too long", 1, 1, 4);
    EXPECT_STREQ(set.info(0)->label, "a label far too");
    EXPECT_STREQ(set.info(0)->name, "a name far too ");
}

TEST_F(ParameterSetTest, NormalizedValuesSnapToStepsWithHalvesGoingUp)
{
    struct Case {
        std::int32_t index;
        float normalized;
        float plain;
    };
    // Stepped values are scaled, then rounded: 0.5 * 3 = 1.5 goes to 2, and -0.5 * 3 = -1.5 goes
    // up to -1, not away from zero. Nothing is clamped, so 1.5 * 3 = 4.5 becomes 5 although the
    // maximum is 3. The continuous parameter only scales: -1 + 0.25 * 2 = -0.5.
    const Case cases[] = {
        {1, 0.33f, 1.0f},       {1, 0.66f, 2.0f},  {1, 0.5f, 2.0f},   {1, 0.16f, 0.0f},
        {1, 1.0f / 6.0f, 1.0f}, {1, 1.5f, 5.0f},   {1, -0.5f, -1.0f}, {0, 0.5f, 1.0f},
        {0, 0.49f, 0.0f},       {2, 0.25f, -0.5f}, {2, 1.5f, 2.0f},
    };
    for (const Case& c : cases) {
        set.setNormalized(c.index, c.normalized);
        EXPECT_FLOAT_EQ(set.getPlain(c.index), c.plain) << "index " << c.index << " value " << c.normalized;
    }
    set.setPlain(1, 1.0f);
    EXPECT_FLOAT_EQ(set.getNormalized(1), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(set.plainToNormalized(2, 0.0f), 0.5f);
}

TEST_F(ParameterSetTest, ChangeCountFollowsTheFlags)
{
    EXPECT_EQ(set.pendingChanges(), 4); // the untracked parameter never counts
    takeAll();
    EXPECT_EQ(set.pendingChanges(), 0);
    for (std::int32_t i = 0; i < set.count(); ++i) {
        EXPECT_FALSE(set.isChanged(i)) << i;
    }

    // Two writes before a take raise one flag and count once; the take then sees only the later
    // value, 1.0 * 3 = 3.
    set.setPlain(1, 2.0f);
    set.setNormalized(1, 1.0f);
    EXPECT_EQ(set.pendingChanges(), 1);
    EXPECT_FLOAT_EQ(set.takePlain(1), 3.0f);
    EXPECT_EQ(set.pendingChanges(), 0);
    EXPECT_FLOAT_EQ(set.takePlain(1), 3.0f); // a second take answers the value and counts nothing
    EXPECT_EQ(set.pendingChanges(), 0);

    set.setPlain(3, 0.5f);
    EXPECT_FALSE(set.isChanged(3));
    EXPECT_EQ(set.pendingChanges(), 0);

    EXPECT_FLOAT_EQ(set.getPlain(1), 3.0f);
    EXPECT_FLOAT_EQ(set.getNormalized(1), 1.0f);
    EXPECT_EQ(set.pendingChanges(), 0); // reading changes nothing

    // The count is of raised flags, not of calls, so marking twice still gives 4, and the
    // untracked parameter is passed over.
    set.markAllChanged();
    set.markAllChanged();
    EXPECT_EQ(set.pendingChanges(), 4);

    set.addParameter(0, 0.0f, 0.0f, 1.0f, 1.0f, "", "Switch", 1, 1, 4); // re-adding counts once
    EXPECT_EQ(set.pendingChanges(), 4);
    set.addParameter(0, 0.0f, 0.0f, 1.0f, 1.0f, "", "Switch", 1, 0, 4); // untracked now: its change goes
    EXPECT_EQ(set.pendingChanges(), 3);
}

TEST_F(ParameterSetTest, InvalidIndexesChangeNothingAndAnswerZero)
{
    takeAll();
    // 5 is the first index past the end. The other values check that negative and far-off indexes
    // are refused before they reach the storage.
    for (std::int32_t index : {-1, 5, 1000, std::numeric_limits<std::int32_t>::min()}) {
        set.setPlain(index, 1.0f);
        set.setNormalized(index, 1.0f);
        std::uint8_t bytes[4] = {1, 2, 3, 4};
        set.setData(index, bytes, 4, 0);
        EXPECT_EQ(set.getPlain(index), 0.0f);
        EXPECT_EQ(set.getNormalized(index), 0.0f);
        EXPECT_EQ(set.takePlain(index), 0.0f);
        EXPECT_EQ(set.normalizedToPlain(index, 1.0f), 0.0f);
        EXPECT_EQ(set.plainToNormalized(index, 1.0f), 0.0f);
        EXPECT_FALSE(set.isChanged(index));
        EXPECT_FALSE(set.hasData(index));
        EXPECT_EQ(set.dataSize(index), 0);
        // The buffer must stay as it was: a refused read neither copies nor clears.
        set.getData(index, bytes, 4, 0);
        EXPECT_EQ(bytes[0], 1);
    }
    EXPECT_EQ(set.pendingChanges(), 0);
}

TEST_F(ParameterSetTest, ValuesAnIntegerConversionCannotTakeAreIgnored)
{
    takeAll();
    set.setPlain(1, 2.0f);
    set.takePlain(1);
    const float inf = std::numeric_limits<float>::infinity();
    // A refused write keeps the old value of 2 and raises no flag, so the other side is not told
    // of a change that did not happen.
    for (float bad : {std::nanf(""), inf, -inf, 3.0e9f, -3.0e9f, std::numeric_limits<float>::max()}) {
        set.setPlain(1, bad);
        set.setNormalized(1, bad);
        EXPECT_FLOAT_EQ(set.getPlain(1), 2.0f) << bad;
        EXPECT_FALSE(set.isChanged(1)) << bad;
    }
    set.setNormalized(1, 4.0e8f); // 1.2e9 steps: beyond the limit as well
    EXPECT_FLOAT_EQ(set.getPlain(1), 2.0f);
    // Only the setters refuse such values. The bare conversion has no limit, and three times the
    // largest float overflows to infinity.
    EXPECT_EQ(set.normalizedToPlain(1, std::numeric_limits<float>::max()), inf); // past the float range
    EXPECT_EQ(set.normalizedToPlain(1, -std::numeric_limits<float>::max()), -inf);
    set.setPlain(1, -7.0f); // out of range but convertible: kept unclamped
    EXPECT_FLOAT_EQ(set.getPlain(1), -7.0f);
    // The limit itself is still accepted.
    set.setPlain(1, ParameterSet::kPlainLimit);
    EXPECT_FLOAT_EQ(set.getPlain(1), ParameterSet::kPlainLimit);
}

TEST_F(ParameterSetTest, DataBlocksCopyOnlyWithinTheirSize)
{
    takeAll();
    const std::uint8_t source[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    set.setData(4, source, 8, 0);
    EXPECT_TRUE(set.isChanged(4));
    std::uint8_t out[8] = {};
    set.takeData(4, out, 8, 0);
    EXPECT_EQ(std::memcmp(out, source, 8), 0);
    EXPECT_FALSE(set.isChanged(4));

    // The offset applies to the block only: the source is read from its start, so bytes 6 and 7 of
    // the block become 1 and 2.
    set.setData(4, source, 2, 6); // the last two bytes only
    std::uint8_t tail[2] = {};
    set.getData(4, tail, 2, 6);
    EXPECT_EQ(tail[0], 1);
    EXPECT_EQ(tail[1], 2);
    EXPECT_TRUE(set.isChanged(4)); // getData leaves the flag
    // Clears the flag again, so that any refused write below that raised it would show.
    set.takeData(4, out, 8, 0);

    struct Refused {
        std::int32_t length;
        std::int32_t offset;
    };
    const std::uint8_t other[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    // These are too long, running past the end (7 + 2 = 9), negative in length, and negative in
    // offset. In the last, offset plus length would overflow 32 bits, so a bounds check must not
    // rely on that sum.
    for (Refused r : {Refused{9, 0}, Refused{2, 7}, Refused{-1, 0}, Refused{1, -1},
                      Refused{std::numeric_limits<std::int32_t>::max(), 1}}) {
        set.setData(4, other, r.length, r.offset);
        EXPECT_FALSE(set.isChanged(4)) << r.length << " at " << r.offset;
    }
    set.setData(4, nullptr, 4, 0);
    set.setData(1, other, 4, 0); // a plain parameter has no block
    EXPECT_FALSE(set.isChanged(4));
    EXPECT_FALSE(set.isChanged(1));
    std::uint8_t check[8] = {};
    set.getData(4, check, 8, 0);
    // The block still holds the first full write with the two-byte write over its tail; no 9 got
    // in.
    EXPECT_EQ(check[0], 1);
    EXPECT_EQ(check[7], 2);
}

TEST_F(ParameterSetTest, LoadingDepthNeverGoesBelowZero)
{
    EXPECT_EQ(set.loadingDepth(), 0);
    set.beginLoading();
    set.beginLoading();
    EXPECT_EQ(set.loadingDepth(), 2);
    set.endLoading();
    set.endLoading();
    // One call more than was begun. The depth must really stay at 0, not just read as 0, or the
    // next beginLoading would not give 1.
    set.endLoading();
    EXPECT_EQ(set.loadingDepth(), 0);
    set.beginLoading();
    EXPECT_EQ(set.loadingDepth(), 1);
}

// One thread writes while another takes, as the host's two threads do: the
// taker must end up with the last value written and the count must settle at
// the number of raised flags.
TEST_F(ParameterSetTest, ConcurrentWritesAndTakesLoseNoValue)
{
    takeAll();
    constexpr int kWrites = 20000;
    std::atomic<bool> done{false};
    float taken[3] = {0.0f, 0.0f, 0.0f};
    std::thread audio([&] {
        auto takeChanged = [&] {
            // The count serves as a cheap early exit, so a raised flag that was not counted would
            // leave its value untaken.
            if (set.pendingChanges() <= 0) {
                return;
            }
            for (std::int32_t i = 0; i < 3; ++i) {
                if (set.isChanged(i)) {
                    taken[i] = set.takePlain(i);
                }
            }
            // The writer's markAllChanged flags the block too. Without this take its flag would
            // stay up and the count could not settle at 0.
            std::uint8_t block[8];
            set.takeData(4, block, 8, 0);
        };
        while (!done.load(std::memory_order_acquire)) {
            takeChanged();
        }
        // The writer may have stored values after the loop's last pass. Seeing done set with
        // acquire order makes all its earlier writes visible, so this pass collects what is left.
        takeChanged(); // the call after the writer stopped
    });
    for (int n = 1; n <= kWrites; ++n) {
        // Values far above the ranges are kept unclamped, so each write is distinct and a lost or
        // stale one shows.
        set.setPlain(n % 3, static_cast<float>(n));
        if (n % 7 == 0) {
            set.markAllChanged();
        }
    }
    done.store(true, std::memory_order_release);
    audio.join();

    // The join above makes it safe to read taken, which is not atomic, from this thread.
    EXPECT_EQ(set.pendingChanges(), 0);
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(set.isChanged(i));
        EXPECT_EQ(taken[i], set.getPlain(i)) << i;
    }
    EXPECT_EQ(taken[0], static_cast<float>(kWrites - 2)); // 19998 is the last n with n % 3 == 0
}

} // namespace
