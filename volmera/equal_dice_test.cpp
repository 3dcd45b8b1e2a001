/*
 * Checks the counts of N equal dice, the choice between multisets and the polynomial engine, and
 * the limits at which a table is refused. Expected counts come from a plain convolution, from
 * GMP's powers and binomials, or from running both methods side by side. One EqualDiceCounter
 * often serves several calls in a test, because its factorial table carries over from call to
 * call.
 */
#include "volmera/equal_dice.h"

#include <gtest/gtest.h>

#include <vector>

#include "counting/dice_polynomial.h"
#include "stops/fatal_error.h"
#include "volmera/multiset_enumeration.h"

namespace dados {
namespace {

// Ways of each sum n .. n·t by adding one die at a time over every face.
std::vector<Count> plainWays(int n, int t) {
  std::vector<Count> ways{Count(1)};
  for (int die = 0; die < n; ++die) {
    // One more die of t faces widens the range by t - 1 sums: for two dice of three faces the list
    // grows from 1 to 3 to 5 entries, with index 0 as the sum n.
    std::vector<Count> next(ways.size() + t - 1);
    for (size_t s = 0; s < ways.size(); ++s) {
      for (int face = 0; face < t; ++face) next[s + face] += ways[s];
    }
    ways.swap(next);
  }
  return ways;
}

void expectTableHolds(const SumTable& table, int n, int t) {
  const std::vector<Count> expected = plainWays(n, t);
  // The bounds are asserted first because the loop indexes expected by s - n.
  ASSERT_EQ(table.lo(), n);
  ASSERT_EQ(table.hi(), n * t);
  for (int s = table.lo(); s <= table.hi(); ++s) {
    ASSERT_EQ(table.ways(s), expected[s - n]) << n << "d" << t << " sum " << s;
  }
  Count total;
  // The total is formed as t^n, independently of the convolution, so it also checks the table's
  // own sum.
  mpz_ui_pow_ui(total.get_mpz_t(), t, n);
  EXPECT_EQ(table.total(), total);
}

// Takes the caller's counter rather than making one, so a test can look at the factorial table
// that a refused call leaves behind.
ErrorCode countingError(EqualDiceCounter& counter, int16_t n, int16_t t) {
  try {
    counter.countEqualDice(n, t);
  } catch (const FatalError& error) {
    return error.code();
  }
  return ErrorCode::kNone;
}

TEST(EqualDiceTest, SmallRollsWithTheirTotals) {
  EqualDiceCounter counter;
  const SumTable oneDie = counter.countEqualDice(1, 6);
  for (int s = 1; s <= 6; ++s) EXPECT_EQ(oneDie.ways(s), 1);
  EXPECT_EQ(oneDie.total(), 6);
  const SumTable oneFace = counter.countEqualDice(5, 1);
  EXPECT_EQ(oneFace.rowCount(), 1);
  EXPECT_EQ(oneFace.ways(5), 1);
  EXPECT_EQ(oneFace.total(), 1);
  const SumTable twoD3 = counter.countEqualDice(2, 3);
  const int expected[] = {1, 2, 3, 2, 1};
  for (int s = 2; s <= 6; ++s) EXPECT_EQ(twoD3.ways(s), expected[s - 2]);
  EXPECT_EQ(twoD3.total(), 9);
  expectTableHolds(counter.countEqualDice(3, 6), 3, 6);
  expectTableHolds(counter.countEqualDice(12, 2), 12, 2);
}

TEST(EqualDiceTest, FactorialsAreRebuiltOnlyForALargerDiceCount) {
  EqualDiceCounter counter;
  EXPECT_EQ(counter.largestDiceCount(), 0);
  expectTableHolds(counter.countEqualDice(5, 4), 5, 4);
  EXPECT_EQ(counter.largestDiceCount(), 5);
  EXPECT_EQ(counter.factorials().upper(), 5);
  // The address is kept to show that the smaller roll reuses the table instead of building an
  // equal one. It is not used after the roll of seven dice replaces the table.
  const int32_t* built = &counter.factorials()[0];
  expectTableHolds(counter.countEqualDice(3, 6), 3, 6);
  EXPECT_EQ(counter.largestDiceCount(), 5);
  EXPECT_EQ(counter.factorials().upper(), 5);
  EXPECT_EQ(&counter.factorials()[0], built);
  expectTableHolds(counter.countEqualDice(7, 3), 7, 3);
  EXPECT_EQ(counter.largestDiceCount(), 7);
  EXPECT_EQ(counter.factorials().upper(), 7);
  EXPECT_EQ(counter.factorials()[7], 5040);
}

TEST(EqualDiceTest, RollsPastThe32BitLimitsAreExact) {
  EqualDiceCounter counter;
  for (int n : {12, 13, 20, 40, 100}) expectTableHolds(counter.countEqualDice(n, 6), n, 6);
  // 1290^3 is 2,146,689,000, just inside 2^31 - 1, while 1291^3 would be past it.
  expectTableHolds(counter.countEqualDice(3, 1290), 3, 1290);
}

TEST(EqualDiceTest, WhichRollsAreCountedByMultisets) {
  // byMultisets can be true only where exact is, since countsByMultisets tests exactness before it
  // compares costs.
  struct Case {
    int n;
    int t;
    bool exact;
    bool byMultisets;
  };
  const Case cases[] = {
      {1, 8192, true, true},     // one pass of 8,192 weights of 1 against a power recurrence
      {3, 6, true, true},        // 56 multisets
      {12, 2, true, true},       // 13 multisets
      {1, 32767, true, true},    // N·T at its limit
      {11, 6, true, false},      // 4,368 multisets and 3,003 weights for 56 coefficients
      {2, 4096, true, false},    // 8.4 million multisets for 8,191 coefficients
      {5, 70, true, false},      // 16.4 million multisets for 346 coefficients
      {12, 6, false, false},     // 6^12 > 2^31 - 1
      {13, 2, false, false},     // 13! does not fit 32 bits
      {2, 16384, false, false},  // N·T > 32767
      {8191, 2, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(multisetsAreExact(c.n, c.t), c.exact) << c.n << "d" << c.t;
    EXPECT_EQ(countsByMultisets(c.n, c.t), c.byMultisets) << c.n << "d" << c.t;
  }
}

// Both ways of counting give the same table wherever the multisets may count.
TEST(EqualDiceTest, EngineEqualsTheEnumerationInsideTheExactLimits) {
  for (int n = 1; n <= 12; ++n) {
    for (int t = 1; t <= 12; ++t) {
      if (!multisetsAreExact(n, t)) continue;
      Table<int32_t> factorials = createTable<int32_t>(0, n, 4);
      buildFactorials(factorials);
      Table<int16_t> faces = createTable<int16_t>(1, n, 2);
      WaysTally ways(n, n * t);
      enumerateMultisets(faces, factorials, static_cast<int16_t>(t), ways);
      // The engine's list starts at the lowest sum, so sum s is at s - n, while the tally is
      // indexed by the sum itself.
      const std::vector<Count> engine = equalDicePower(t, n);
      for (int s = n; s <= n * t; ++s) ASSERT_EQ(engine[s - n], ways[s]) << n << "d" << t;
    }
  }
}

TEST(EqualDiceTest, TablesPastTheirLimitsStopWithSubscriptOutOfRange) {
  EqualDiceCounter counter;
  EXPECT_EQ(countingError(counter, 16384, 1), ErrorCode::kSubscriptOutOfRange);  // factorials
  // The refused table is created before the largest count is updated, so the counter still reports
  // 0.
  EXPECT_EQ(counter.largestDiceCount(), 0);
  EXPECT_EQ(countingError(counter, 2, 4097), ErrorCode::kSubscriptOutOfRange);   // 8,193 rows
  EXPECT_EQ(countingError(counter, 3, 21847), ErrorCode::kSubscriptOutOfRange);  // N·T > 32767
  EXPECT_EQ(countingError(counter, 1, 8193), ErrorCode::kSubscriptOutOfRange);
  EXPECT_EQ(countingError(counter, 16383, 1), ErrorCode::kNone);
  // The factorials are built before the counting method is chosen, so they grow even for a roll of
  // 16,383 dice, which is past the multisets' limit of 12.
  EXPECT_EQ(counter.factorials().upper(), 16383);
}

TEST(EqualDiceTest, LargestTablesAreCountedExactly) {
  EqualDiceCounter counter;
  const SumTable coins = counter.countEqualDice(8191, 2);
  EXPECT_EQ(coins.rowCount(), 8192);
  Count total;
  mpz_ui_pow_ui(total.get_mpz_t(), 2, 8191);
  EXPECT_EQ(coins.total(), total);
  Count middle;
  // A sum of 8191 + k needs exactly k coins showing 2, which happens in C(8191, k) ways; k = 4095
  // is one of the two largest.
  mpz_bin_uiui(middle.get_mpz_t(), 8191, 4095);
  EXPECT_EQ(coins.ways(8191 + 4095), middle);
  const SumTable pairs = counter.countEqualDice(2, 4096);
  // Each face of the first die has exactly one partner that makes 4,097, hence 4,096 ways.
  EXPECT_EQ(pairs.ways(4097), 4096);
  EXPECT_EQ(pairs.total(), 4096 * 4096);
}

}  // namespace
}  // namespace dados
