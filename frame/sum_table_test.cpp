#include "frame/sum_table.h"

#include <gtest/gtest.h>

#include "console/fatal_error.h"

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
    EXPECT_EQ(table[s].ways, 0);
    EXPECT_EQ(table[s].waysAtLeast, 0);
  }
  table[-1].ways = 1;
  table[0].ways = 3;
  table[1].ways = 3;
  table[2].ways = 1;
  fillTailSums(table);
  EXPECT_EQ(table[2].waysAtLeast, 1);
  EXPECT_EQ(table[1].waysAtLeast, 4);
  EXPECT_EQ(table[0].waysAtLeast, 7);
  EXPECT_EQ(table[-1].waysAtLeast, 8);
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
  table[0].ways = Count("4000000000000000000000");
  table[1].ways = Count("3000000000000000000001");
  fillTailSums(table);
  EXPECT_EQ(table.total(), Count("7000000000000000000001"));
  EXPECT_EQ(table[1].waysAtLeast, table[1].ways);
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
  EXPECT_EQ(table[2].ways, 1);
  EXPECT_EQ(table[3].ways, 2'147'483'647);
  EXPECT_EQ(table[4].ways, 7);
  std::vector<Count> coefficients{Count(5), Count("123456789012345678901234567890"), Count(0)};
  setWays(table, coefficients);
  EXPECT_EQ(table[2].ways, 5);
  EXPECT_EQ(table[3].ways, Count("123456789012345678901234567890"));
  EXPECT_EQ(table[4].ways, 0);
}

}  // namespace
}  // namespace dados
