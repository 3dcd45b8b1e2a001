#include "frame/sum_table.h"

#include <gtest/gtest.h>

#include "stops/fatal_error.h"

namespace dados {
namespace {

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
  EXPECT_EQ(creationError(-4, 8187), ErrorCode::kNone);
  EXPECT_EQ(creationError(1, 8193), ErrorCode::kSubscriptOutOfRange);
  EXPECT_EQ(creationError(1, 9000), ErrorCode::kSubscriptOutOfRange);
  EXPECT_EQ(creationError(3, 2), ErrorCode::kSubscriptOutOfRange);
  EXPECT_EQ(creationError(32767, 32768), ErrorCode::kSubscriptOutOfRange);
}

TEST(SumTableTest, NoOutcomesAtAllStopWithDivisionByZero) {
  SumTable table = createSumTable(1, 2);
  fillTailSums(table);
  try {
    rowPercentages(table, 1);
    FAIL() << "no stop";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), ErrorCode::kDivisionByZero);
  }
}

TEST(SumTableTest, TailSumsRunFromTheTopAndTheTotalIsTheFirstRow) {
  SumTable table = createSumTable(-1, 2);
  EXPECT_EQ(table.lo(), -1);
  EXPECT_EQ(table.hi(), 2);
  EXPECT_EQ(table.rowCount(), 4);
  for (int s = -1; s <= 2; ++s) {
    EXPECT_EQ(table.ways(s), 0);
    EXPECT_EQ(table.waysAtLeast(s), 0);
  }
  setWays(table, {Count(1), Count(3), Count(3), Count(1)});
  fillTailSums(table);
  EXPECT_EQ(table.waysAtLeast(2), 1);
  EXPECT_EQ(table.waysAtLeast(1), 4);
  EXPECT_EQ(table.waysAtLeast(0), 7);
  EXPECT_EQ(table.waysAtLeast(-1), 8);
  EXPECT_EQ(table.total(), 8);
  const RowPercentages first = rowPercentages(table, -1);
  EXPECT_EQ(first.exact, 12.5);
  EXPECT_EQ(first.atLeast, 100.0);
  const RowPercentages second = rowPercentages(table, 0);
  EXPECT_EQ(second.exact, 37.5);
  EXPECT_EQ(second.atLeast, 87.5);
  const RowPercentages last = rowPercentages(table, 2);
  EXPECT_EQ(last.exact, last.atLeast);
}

TEST(SumTableTest, TailSumsAreExactPastThe32BitRange) {
  SumTable table = createSumTable(0, 1);
  setWays(table, {Count("4000000000000000000000"), Count("3000000000000000000001")});
  fillTailSums(table);
  EXPECT_EQ(table.total(), Count("7000000000000000000001"));
  EXPECT_EQ(table.waysAtLeast(1), table.ways(1));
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
  setWays(table, {Count(5), Count("123456789012345678901234567890"), Count(0)});
  EXPECT_EQ(table.ways(2), 5);
  EXPECT_EQ(table.ways(3), Count("123456789012345678901234567890"));
  EXPECT_EQ(table.ways(4), 0);
}

}  // namespace
}  // namespace dados
