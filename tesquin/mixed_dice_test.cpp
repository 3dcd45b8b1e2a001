/*
 * Checks the mixed-dice counts against a plain die-by-die convolution and against the odometer,
 * and checks which ranges are refused. Answers such as 10, 10, -6 become dice through diceFor,
 * rangeOf adds up the sums they span, and both go to the counting code. The results are then
 * compared sum by sum, with index 0 of a plain count standing for the lowest sum.
 */
#include "tesquin/mixed_dice.h"

#include <gtest/gtest.h>

#include <vector>

#include "stops/fatal_error.h"
#include "tesquin/odometer.h"

namespace dados {
namespace {

// An answer V > 0 gives faces 1 .. V and V < 0 gives V .. -1, so 10 becomes 1 .. 10 and -6 becomes
// -6 .. -1. Each die starts with current at low, as the odometer requires.
Table<DieSpec> diceFor(const std::vector<int>& values) {
  Table<DieSpec> dice = createTable<DieSpec>(1, static_cast<int>(values.size()), kDieSpecBytes);
  for (int i = 1; i <= dice.upper(); ++i) {
    const int v = values[i - 1];
    dice[i].low = static_cast<int16_t>(v > 0 ? 1 : v);
    dice[i].high = static_cast<int16_t>(v > 0 ? v : -1);
    dice[i].current = dice[i].low;
  }
  return dice;
}

struct Range {
  int16_t lo;
  int16_t hi;
};

// Each addition is cut back to 16 bits, so a sum past 32,767 wraps. For 10, 10, -6 the lows give 1
// + 1 - 6 = -4 and the highs 10 + 10 - 1 = 19.
Range rangeOf(const Table<DieSpec>& dice) {
  Range range{0, 0};
  for (int i = 1; i <= dice.upper(); ++i) {
    range.lo = static_cast<int16_t>(range.lo + dice[i].low);
    range.hi = static_cast<int16_t>(range.hi + dice[i].high);
  }
  return range;
}

// Ways of each sum lo .. hi, adding one die at a time over every face.
std::vector<Count> plainWays(const std::vector<int>& values) {
  std::vector<Count> ways{Count(1)};
  for (int v : values) {
    // The sign drops out because positions count up from the lowest sum: 6 and -6 both spread each
    // entry over six places, and the pair grows the list from 1 to 6 to 11 sums.
    const int faces = v > 0 ? v : -v;
    std::vector<Count> next(ways.size() + faces - 1);
    for (size_t s = 0; s < ways.size(); ++s) {
      for (int face = 0; face < faces; ++face) next[s + face] += ways[s];
    }
    ways.swap(next);
  }
  return ways;
}

void expectExact(const std::vector<int>& values) {
  Table<DieSpec> dice = diceFor(values);
  const Range range = rangeOf(dice);
  const SumTable table = countMixedDice(dice, range.lo, range.hi);
  const std::vector<Count> expected = plainWays(values);
  // The sizes must agree before the loop below uses a row's offset as an index into expected.
  ASSERT_EQ(table.rowCount(), static_cast<int>(expected.size()));
  Count total = 0;
  for (int s = table.lo(); s <= table.hi(); ++s) {
    total += expected[s - table.lo()];
    ASSERT_EQ(table.ways(s), expected[s - table.lo()]) << values.size() << " dice, sum " << s;
  }
  EXPECT_EQ(table.total(), total) << values.size() << " dice";
  for (int i = 1; i <= dice.upper(); ++i) EXPECT_EQ(dice[i].current, dice[i].low);
}

ErrorCode countingError(const std::vector<int>& values) {
  Table<DieSpec> dice = diceFor(values);
  const Range range = rangeOf(dice);
  try {
    countMixedDice(dice, range.lo, range.hi);
  } catch (const FatalError& error) {
    return error.code();
  }
  return ErrorCode::kNone;
}

TEST(MixedDiceTest, TheProgramsOwnExample) {
  Table<DieSpec> dice = diceFor({10, 10, -6});
  const SumTable table = countMixedDice(dice, -4, 19);
  EXPECT_EQ(table.lo(), -4);
  EXPECT_EQ(table.hi(), 19);
  EXPECT_EQ(table.total(), 600);
  EXPECT_EQ(table.ways(-4), 1);
  EXPECT_EQ(table.ways(19), 1);
  expectExact({10, 10, -6});
  expectExact({6, -6});
  expectExact({1});
  expectExact({-1});
}

TEST(MixedDiceTest, LargeListsAreExact) {
  expectExact(std::vector<int>(12, 6));  // 2,176,782,336 outcomes
  expectExact({100, 100, -100});
  expectExact({2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
  std::vector<int> mix(20, 6);  // groups past the die-by-die limit, multiplied together
  mix.insert(mix.end(), 30, -4);
  // Adds 2, -3, 4 and so on up to 10, for 59 dice in all, whose outcomes number far more than 64
  // bits can hold.
  for (int v = 2; v <= 10; ++v) mix.push_back(v % 2 == 0 ? v : -v);
  expectExact(mix);
}

TEST(MixedDiceTest, WhichListsAreCountedByTheOdometer) {
  const struct {
    std::vector<int> values;
    bool byOdometer;
  } cases[] = {
      {{6}, true},
      {{10, 10, -6}, true},              // 600 combinations
      {{100, 100, -100}, false},         // a million combinations for 298 coefficients
      {std::vector<int>(24, 2), false},  // 2^24 combinations for 25 binomial coefficients
      {std::vector<int>(31, 2), false},  // 2^31 combinations: past the odometer's 32-bit counts
  };
  for (const auto& c : cases) {
    EXPECT_EQ(countsByOdometer(diceFor(c.values)), c.byOdometer) << c.values.size() << " dice";
  }
}

TEST(MixedDiceTest, RangesPastTheTableLimits) {
  EXPECT_EQ(countingError({9000}), ErrorCode::kSubscriptOutOfRange);
  EXPECT_EQ(countingError({8192}), ErrorCode::kNone);
  EXPECT_EQ(countingError({4096, 4097}), ErrorCode::kNone);                 // 8,192 rows
  EXPECT_EQ(countingError({4097, 4097}), ErrorCode::kSubscriptOutOfRange);  // 8,193 rows
  // Highs of 65,541 read as 5 in 16 bits: a 3-row table for a range far past the limit.
  EXPECT_EQ(countingError({21847, 21847, 21847}), ErrorCode::kSubscriptOutOfRange);
}

// The engine gives the odometer's counts for every list of up to four dice of -6 .. 6.
TEST(MixedDiceTest, EngineEqualsTheOdometerOnSmallLists) {
  std::vector<int> answers;
  for (int v = -6; v <= 6; ++v) {
    if (v != 0) answers.push_back(v);
  }
  auto check = [&](const std::vector<int>& list) {
    Table<DieSpec> dice = diceFor(list);
    const Range range = rangeOf(dice);
    WaysTally ways(range.lo, range.hi);
    // The odometer leaves each die at its low again, so the engine below reads the same dice.
    enumerateOdometer(dice, ways);
    const std::vector<Count> engine = mixedDicePolynomial(dice);
    ASSERT_EQ(engine.size(), static_cast<size_t>(range.hi - range.lo + 1));
    for (int s = range.lo; s <= range.hi; ++s) ASSERT_EQ(engine[s - range.lo], ways[s]);
  };
  for (size_t length = 1; length <= 4; ++length) {
    std::vector<size_t> index(length, 0);
    while (true) {
      std::vector<int> list;
      for (size_t i : index) list.push_back(answers[i]);
      check(list);
      // An ASSERT inside check returns only from the lambda, so the loops have to stop themselves
      // here.
      if (::testing::Test::HasFatalFailure()) return;
      // Moves index on like an odometer: an entry that reaches the end goes back to 0 and carries,
      // so 11, 0 becomes 0, 1. Once k reaches length, the last list has been checked.
      size_t k = 0;
      while (k < length && ++index[k] == answers.size()) index[k++] = 0;
      if (k == length) break;
    }
  }
}

}  // namespace
}  // namespace dados
