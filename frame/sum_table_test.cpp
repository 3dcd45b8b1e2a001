/*
 * Checks the distribution table in the order it needs: create the rows, set their ways, call
 * fillTotal, then walk with SumRows. Expected values are added up separately or are small known
 * fractions. Stops are recognised by the code of the caught FatalError.
 */
#include "frame/sum_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "counting/percentage.h"
#include "stops/fatal_error.h"

namespace dados {
namespace {

// kNone means that creation threw nothing; the table itself is discarded.
ErrorCode creationError(int lo, int hi) {
  try {
    createSumTable(lo, hi);
  } catch (const FatalError& error) {
    return error.code();
  }
  return ErrorCode::kNone;
}

TEST(SumTableTest, HoldsAtMost8192Rows) {
  EXPECT_EQ(creationError(1, 8192), ErrorCode::kNone);
  // The limit is on rows, not on the bounds: 8187 - (-4) + 1 = 8192.
  EXPECT_EQ(creationError(-4, 8187), ErrorCode::kNone);
  EXPECT_EQ(creationError(1, 8193), ErrorCode::kSubscriptOutOfRange);
  EXPECT_EQ(creationError(1, 9000), ErrorCode::kSubscriptOutOfRange);
  EXPECT_EQ(creationError(3, 2), ErrorCode::kSubscriptOutOfRange);
  // Only two rows, but 32768 does not fit a signed 16-bit bound.
  EXPECT_EQ(creationError(32767, 32768), ErrorCode::kSubscriptOutOfRange);
}

TEST(SumTableTest, NoOutcomesAtAllStopWithDivisionByZero) {
  SumTable table = createSumTable(1, 2);
  // Every way is still zero, so the total ends up with no limbs, and percentages() throws instead
  // of dividing by it.
  fillTotal(table);
  EXPECT_EQ(table.total(), 0);
  SumRows rows(table);
  try {
    rows.percentages();
    FAIL() << "no stop";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), ErrorCode::kDivisionByZero);
  }
}

// The walk against the ways of a sum or more added up from the top, and its percentages against
// those of the counts themselves: small counts, zero rows (at the top too, where the ways at least
// come to zero), counts past one and past two limbs whose subtraction borrows across limbs.
TEST(SumTableTest, TheWalkGivesEachRowItsWaysAtLeastAndItsPercentages) {
  // With 64-bit limbs this takes three. In its case the walk reaches 2^130 + 2^64 + 6 and takes
  // off 2^130 - 1, which borrows through the lower limbs and leaves 2^64 + 7, one limb shorter.
  const Count big = Count(1) << 130;
  const std::vector<std::vector<Count>> cases = {
      {Count(1), Count(3), Count(3), Count(1)},
      {Count(5)},
      {Count(0), Count(2), Count(0)},
      {Count(1), Count(0), Count(0)},
      {Count("4000000000000000000000"), Count("3000000000000000000001")},
      {big, Count(1), big - 1, Count(0), Count(1) << 64, Count(7)},
      {Count(1) << 64, (Count(1) << 128) - 1, Count(1)},
  };
  for (const std::vector<Count>& ways : cases) {
    SCOPED_TRACE(ways.size());
    const int lo = -2;
    const int hi = lo + static_cast<int>(ways.size()) - 1;
    SumTable table = createSumTable(lo, hi);
    // setWays uses up the vector it gets, and `ways` is still needed for the expected values, so a
    // copy is passed.
    setWays(table, std::vector<Count>(ways));
    fillTotal(table);
    Count total = 0;
    for (const Count& w : ways) total += w;
    EXPECT_EQ(table.total(), total);
    SumRows rows(table);
    for (int s = lo; s <= hi; ++s, rows.next()) {
      ASSERT_FALSE(rows.atEnd());
      EXPECT_EQ(rows.sum(), s);
      Count atLeast = 0;
      for (int t = s; t <= hi; ++t) atLeast += ways[static_cast<size_t>(t - lo)];
      EXPECT_EQ(rows.ways(), ways[static_cast<size_t>(s - lo)]) << s;
      EXPECT_EQ(rows.waysAtLeast(), atLeast) << s;
      const RowPercentages row = rows.percentages();
      // Doubles can be compared exactly here because both sides give equal integers to the same
      // function.
      EXPECT_EQ(row.exact,
                percentage(ways[static_cast<size_t>(s - lo)].get_mpz_t(), total.get_mpz_t()))
          << s;
      EXPECT_EQ(row.atLeast, percentage(atLeast.get_mpz_t(), total.get_mpz_t())) << s;
    }
    EXPECT_TRUE(rows.atEnd());
  }
}

TEST(SumTableTest, PercentagesOfASmallTable) {
  SumTable table = createSumTable(-1, 2);
  EXPECT_EQ(table.lo(), -1);
  EXPECT_EQ(table.hi(), 2);
  EXPECT_EQ(table.rowCount(), 4);
  for (int s = -1; s <= 2; ++s) EXPECT_EQ(table.ways(s), 0);
  setWays(table, {Count(1), Count(3), Count(3), Count(1)});
  fillTotal(table);
  SumRows rows(table);
  const RowPercentages first = rows.percentages();
  // The total is 1 + 3 + 3 + 1 = 8, and these eighths are exact in binary: 1/8 gives 12.5, 7/8
  // gives 87.5.
  EXPECT_EQ(first.exact, 12.5);
  EXPECT_EQ(first.atLeast, 100.0);
  rows.next();
  const RowPercentages second = rows.percentages();
  EXPECT_EQ(second.exact, 37.5);
  EXPECT_EQ(second.atLeast, 87.5);
  rows.next();
  rows.next();
  const RowPercentages last = rows.percentages();
  EXPECT_EQ(last.exact, last.atLeast);
  EXPECT_EQ(last.exact, 12.5);
}

TEST(SumTableTest, WaysComeFromATallyOrFromCoefficients) {
  SumTable table = createSumTable(2, 4);
  WaysTally tally(2, 4);
  EXPECT_EQ(tally.lo(), 2);
  EXPECT_EQ(tally.hi(), 4);
  EXPECT_EQ(tally[3], 0);
  tally[2] = 1;
  tally[3] = 2'147'483'647;
  tally[4] = 7;
  setWays(table, tally);
  EXPECT_EQ(table.ways(2), 1);
  EXPECT_EQ(table.ways(3), 2'147'483'647);
  EXPECT_EQ(table.ways(4), 7);
  // The tally's limbs stay in the table, but waysNumber prefers coefficients whenever there are
  // some.
  setWays(table, {Count(5), Count("123456789012345678901234567890"), Count(0)});
  EXPECT_EQ(table.ways(2), 5);
  EXPECT_EQ(table.ways(3), Count("123456789012345678901234567890"));
  EXPECT_EQ(table.ways(4), 0);
}

}  // namespace
}  // namespace dados
