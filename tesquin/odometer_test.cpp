/*
 * Checks the odometer's visiting order, its running sums and its tallies on small lists written
 * out by hand or by nested loops. The combinations helper records what each visit sees, and
 * expectAllAtLow confirms that the dice end where they began, which the next enumeration of the
 * same table depends on.
 */
#include "tesquin/odometer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace dados {
namespace {

// Dice answered with these values: V > 0 is faces 1 .. V, V < 0 faces V .. -1.
Table<DieSpec> diceFor(std::initializer_list<int16_t> values) {
  Table<DieSpec> dice = createTable<DieSpec>(1, static_cast<int>(values.size()), kDieSpecBytes);
  int i = 1;
  for (int16_t v : values) {
    dice[i].low = v > 0 ? int16_t{1} : v;
    dice[i].high = v > 0 ? v : int16_t{-1};
    dice[i].current = dice[i].low;
    ++i;
  }
  return dice;
}

struct Combination {
  std::vector<int16_t> faces;
  int32_t sum;
  // Comparing faces and sum together lets one EXPECT_EQ check the order, the faces and the sums of
  // a whole enumeration.
  bool operator==(const Combination&) const = default;
};

std::vector<Combination> combinations(Table<DieSpec>& dice) {
  std::vector<Combination> seen;
  forEachCombination(dice, [&](int32_t sum) {
    Combination c{{}, sum};
    // The faces are copied during the visit, since the same dice turn on as soon as it returns.
    for (int i = 1; i <= dice.upper(); ++i) c.faces.push_back(dice[i].current);
    seen.push_back(c);
  });
  return seen;
}

void expectAllAtLow(const Table<DieSpec>& dice) {
  for (int i = 1; i <= dice.upper(); ++i) EXPECT_EQ(dice[i].current, dice[i].low) << "die " << i;
}

TEST(OdometerTest, TheFirstDieTurnsFastest) {
  Table<DieSpec> dice = diceFor({3, 2});
  const std::vector<Combination> expected = {
      {{1, 1}, 2}, {{2, 1}, 3}, {{3, 1}, 4}, {{1, 2}, 3}, {{2, 2}, 4}, {{3, 2}, 5},
  };
  EXPECT_EQ(combinations(dice), expected);
  expectAllAtLow(dice);
}

TEST(OdometerTest, SubtractedDieAndItsCounts) {
  Table<DieSpec> dice = diceFor({2, -2});
  const std::vector<Combination> expected = {
      {{1, -2}, -1},
      {{2, -2}, 0},
      {{1, -1}, 0},
      {{2, -1}, 1},
  };
  EXPECT_EQ(combinations(dice), expected);
  // The tally must span the lows, 1 - 2 = -1, to the highs, 2 - 1 = 1.
  WaysTally ways(-1, 1);
  enumerateOdometer(dice, ways);
  EXPECT_EQ(ways[-1], 1);
  EXPECT_EQ(ways[0], 2);
  EXPECT_EQ(ways[1], 1);
  expectAllAtLow(dice);
}

TEST(OdometerTest, EveryCombinationOnceWithItsSum) {
  // Three wheels with carries through several dice, one-face dice that never move among them.
  Table<DieSpec> dice = diceFor({3, 1, -4, 2, -1});
  const std::vector<Combination> seen = combinations(dice);
  ASSERT_EQ(seen.size(), 24u);
  std::vector<Combination> expected;
  // The first die that moves is the innermost loop, as it turns fastest; 3 · 4 · 2 gives the 24
  // combinations.
  for (int16_t d4 = 1; d4 <= 2; ++d4) {
    for (int16_t d3 = -4; d3 <= -1; ++d3) {
      for (int16_t d1 = 1; d1 <= 3; ++d1) {
        expected.push_back({{d1, 1, d3, d4, -1}, d1 + 1 + d3 + d4 - 1});
      }
    }
  }
  EXPECT_EQ(seen, expected);
  expectAllAtLow(dice);
}

TEST(OdometerTest, OneDieOfOneFace) {
  for (int16_t v : {int16_t{1}, int16_t{-1}}) {
    Table<DieSpec> dice = diceFor({v});
    EXPECT_EQ(combinations(dice), (std::vector<Combination>{{{v}, v}}));
  }
}

TEST(OdometerTest, CombinationCounts) {
  Table<DieSpec> example = diceFor({10, 10, -6});
  EXPECT_EQ(combinationCount(example), 600u);
  Table<DieSpec> many = createTable<DieSpec>(1, 30, kDieSpecBytes);
  // Four such dice still fit in 64 bits (about 1.15 · 10^18 combinations); the fifth passes the
  // limit and saturates the product.
  for (int i = 1; i <= 30; ++i) many[i] = DieSpec{1, 32767, 1, {}};
  EXPECT_EQ(combinationCount(many), UINT64_MAX);
}

}  // namespace
}  // namespace dados
