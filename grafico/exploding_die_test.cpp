/*
 * Holds the exploding-dice functions to exact rational arithmetic, with explodingCounts as the
 * common source of figures. Its window counts are compared value by value with the chances
 * followedSum gives. Once summed, the same counts judge the length explodingReach estimates in
 * doubles, and, weighted by value, they judge the closed-form mean and variance. Index m of a
 * window stands for the sum dice + m throughout, so a single die's first entry is the value 1.
 */
#include "grafico/exploding_die.h"

#include <gtest/gtest.h>

#include "grafico/test_rolls.h"

namespace dados::grafico {
namespace {

int diceOf(const std::vector<DiceGroup>& groups) {
  int dice = 0;
  for (const DiceGroup& group : groups) dice += group.dice;
  return dice;
}

TEST(ExplodingDieTest, EveryValueInTheWindowHasItsExactChance) {
  const std::vector<std::vector<DiceGroup>> rolls = {{{6, 1}},
                                                     {{6, 3}},
                                                     {{2, 1}},
                                                     {{2, 4}},
                                                     {{4, 1}, {6, 2}},
                                                     {{10, 2}},
                                                     {{3, 1}, {5, 1}, {7, 1}}};
  for (const std::vector<DiceGroup>& groups : rolls) {
    // For d6, (window - 1) / 6 allows 0, 0, 6 and 13 explosions here, so the sizes cover windows
    // with and without rerolls.
    for (const size_t window : {size_t{1}, size_t{5}, size_t{37}, size_t{80}}) {
      const ExplodingCounts counts = explodingCounts(groups, window);
      const int dice = diceOf(groups);
      const Chances expected = followedSum(groups, dice + static_cast<int>(window) - 1);
      ASSERT_EQ(counts.ways.size(), window);
      mpq_class inWindow = 0;
      for (size_t m = 0; m < window; ++m) {
        const int value = dice + static_cast<int>(m);
        const auto it = expected.find(value);
        // A value the roll cannot show is absent from the map and must have no ways: one d6 never
        // totals 6, since a six is rolled again.
        const mpq_class chance = it == expected.end() ? mpq_class(0) : it->second;
        mpq_class counted(counts.ways[m], counts.outcomes);
        // GMP compares rationals correctly only in lowest terms, and building one from two
        // integers does not reduce it.
        counted.canonicalize();
        EXPECT_EQ(counted, chance)
            << groups.size() << " groups, window " << window << ", " << value;
        inWindow += chance;
      }
      Count sum = 0;
      for (const Count& ways : counts.ways) sum += ways;
      mpq_class rest(counts.outcomes - sum, counts.outcomes);
      rest.canonicalize();
      EXPECT_EQ(rest, 1 - inWindow);
    }
  }
}

// The chance that the sum passes the first `window` values.
mpq_class restPast(const std::vector<DiceGroup>& groups, size_t window) {
  const ExplodingCounts counts = explodingCounts(groups, window);
  Count rest = counts.outcomes;
  for (const Count& ways : counts.ways) rest -= ways;
  mpq_class q(rest, counts.outcomes);
  q.canonicalize();
  return q;
}

TEST(ExplodingDieTest, TheReachIsTheShortestWindowThatLeavesTheRestBelowTheBound) {
  // Estimated in doubles: right to a millionth of the bound, and below 1 / kRestDivisor.
  const mpq_class bound(1, 2 * static_cast<long>(kRestDivisor));
  const mpq_class slack(1, 1'000'000);
  const std::vector<std::vector<DiceGroup>> rolls = {
      {{6, 1}}, {{6, 3}}, {{2, 1}}, {{4, 1}, {6, 2}}, {{10, 10}}, {{100, 1}}, {{20, 5}}};
  for (const std::vector<DiceGroup>& groups : rolls) {
    const size_t reach = explodingReach(groups, 8192);
    // A reach above 1 keeps reach - 1 a valid window, as explodingCounts needs at least one value.
    ASSERT_GT(reach, 1u);
    EXPECT_LE(restPast(groups, reach), bound * (1 + slack)) << groups[0].faces << " " << reach;
    // One value fewer must leave too much out; together with the check above, this proves the
    // reach the shortest.
    EXPECT_GE(restPast(groups, reach - 1), bound * (1 - slack)) << groups[0].faces << " " << reach;
  }
  // d6!: past 71 only after twelve sixes, 6^-12 = 4.6e-10; past 70 it is twice that.
  EXPECT_EQ(explodingReach({{6, 1}}, 8192), 71u);
  // Reaches longer than `most` come back as `most` + 1. For 100d2 the mean is 300, while 100
  // values from the lowest end at 199.
  EXPECT_EQ(explodingReach({{6, 1}}, 70), 71u);
  EXPECT_EQ(explodingReach({{6, 1}}, 50), 51u);
  EXPECT_EQ(explodingReach({{2, 100}}, 100), 101u);
}

TEST(ExplodingDieTest, MomentsInClosedFormMatchTheSeries) {
  for (const int faces : {2, 3, 6, 10, 20}) {
    const size_t window = 120 * static_cast<size_t>(faces);
    const ExplodingCounts counts = explodingCounts({{faces, 1}}, window);
    mpq_class mean = 0;
    mpq_class square = 0;
    for (size_t m = 0; m < window; ++m) {
      mpq_class chance(counts.ways[m], counts.outcomes);
      chance.canonicalize();
      const mpq_class value = static_cast<long>(m + 1);
      mean += chance * value;
      square += chance * value * value;
    }
    // The series leaves out only values past the window, of chance under faces^-119.
    const mpq_class tiny(1, mpz_class(1) << 100);
    const mpq_class meanGap = explodingMean(faces) - mean;
    const mpq_class squareGap =
        explodingVariance(faces) + explodingMean(faces) * explodingMean(faces) - square;
    // The omitted terms are positive, so the gap cannot be zero. For d2 they start at 241 with
    // total chance 2^-120, leaving about 2^-112 of the mean and 2^-104 of the square.
    EXPECT_GT(meanGap, 0) << faces;
    EXPECT_LT(meanGap, tiny) << faces;
    EXPECT_GT(squareGap, 0) << faces;
    EXPECT_LT(squareGap, tiny) << faces;
  }
  // By hand: 6/5 + 3 = 21/5, and 216/25 + 2 = 266/25.
  EXPECT_EQ(explodingMean(6), mpq_class(21, 5));
  EXPECT_EQ(explodingVariance(6), mpq_class(266, 25));
}

}  // namespace
}  // namespace dados::grafico
