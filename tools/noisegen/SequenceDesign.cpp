// The sequence is made of aligned groups of eight. The first four groups are
// fixed; every later group is a shuffle of 0 to 7, redrawn until it joins
// its predecessor without a repeated block. Two groups are not permutations:
// one plays a block twice in place of another and a later one does the
// reverse, so every block still occurs 256 times while the order is less
// regular. The last entry is 4, which differs from the first (2), so the
// sequence also wraps without a repeat.
#include "SequenceDesign.h"

#include <algorithm>
#include <array>

#include "Random.h"

namespace {

constexpr int kGroup = 8;
constexpr int kGroupCount = kDesignSequenceLength / kGroup;
constexpr std::array<int, 32> kOpening = {2, 6, 0, 3, 7, 4, 5, 1, 3, 2, 4, 7, 6, 5, 1, 0,
                                          4, 7, 6, 3, 1, 2, 5, 0, 3, 6, 7, 5, 2, 4, 0, 1};
constexpr int kLastEntry = 4;

void shuffle(std::array<int, kGroup>& group, Random& random)
{
    for (int i = kGroup - 1; i > 0; --i)
        std::swap(group[i], group[random.below(i + 1)]);
}

bool joinsWithoutRepeat(const std::array<int, kGroup>& group, int previous)
{
    if (group[0] == previous)
        return false;
    for (int i = 1; i < kGroup; ++i)
        if (group[i] == group[i - 1])
            return false;
    return true;
}

} // namespace

std::vector<int> designBlockSequence(std::uint64_t seed)
{
    Random random(seed);
    std::vector<int> sequence(kOpening.begin(), kOpening.end());

    // The two irregular groups and the block each one doubles.
    const int firstIrregular = kOpening.size() / kGroup + random.below(kGroupCount / 2 - 4);
    const int secondIrregular = kGroupCount / 2 + random.below(kGroupCount / 2 - 1);
    const int doubled = random.below(kGroup);
    const int dropped = (doubled + 1 + random.below(kGroup - 1)) % kGroup;

    for (int g = kOpening.size() / kGroup; g < kGroupCount; ++g) {
        std::array<int, kGroup> group;
        for (int i = 0; i < kGroup; ++i)
            group[i] = i;
        if (g == firstIrregular)
            group[dropped] = doubled;
        if (g == secondIrregular)
            group[doubled] = dropped;
        do
            shuffle(group, random);
        while (!joinsWithoutRepeat(group, sequence.back()) ||
               (g == kGroupCount - 1 && group[kGroup - 1] != kLastEntry));
        sequence.insert(sequence.end(), group.begin(), group.end());
    }
    return sequence;
}
