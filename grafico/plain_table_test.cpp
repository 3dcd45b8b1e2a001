/*
 * Compares table text for rolls written in notation, taken through parsing, counting and printing,
 * so a failure can come from any of those steps.
 */
#include "grafico/plain_table.h"

#include <gtest/gtest.h>

#include "grafico/roll_notation.h"

namespace dados::grafico {
namespace {

// The parse result is dereferenced without a check, so `text` must be a valid roll.
std::string tableOf(std::string_view text) {
  const Roll roll = *parseRoll(text).roll;
  return plainTable(rollText(roll), distributionOf(roll));
}

TEST(PlainTableTest, TwoD6IsTheExactTable) {
  // 1/36 .. 6/36 .. 1/36, 36/36 .. 1/36 of that total or more, 1/36 .. 36/36 of it or less.
  EXPECT_EQ(tableOf("2d6"),
            "# 2d6\n"
            "2\t0.0277778\t1\t0.0277778\n"
            "3\t0.0555556\t0.972222\t0.0833333\n"
            "4\t0.0833333\t0.916667\t0.166667\n"
            "5\t0.111111\t0.833333\t0.277778\n"
            "6\t0.138889\t0.722222\t0.416667\n"
            "7\t0.166667\t0.583333\t0.583333\n"
            "8\t0.138889\t0.416667\t0.722222\n"
            "9\t0.111111\t0.277778\t0.833333\n"
            "10\t0.0833333\t0.166667\t0.916667\n"
            "11\t0.0555556\t0.0833333\t0.972222\n"
            "12\t0.0277778\t0.0277778\t1\n");
}

TEST(PlainTableTest, ConstantsAndChancesNoDoubleHolds) {
  // -d2 is -2 or -1, so adding 1 gives the totals -1 and 0.
  EXPECT_EQ(tableOf("-d2+1"), "# -d2+1\n-1\t0.5\t1\t0.5\n0\t0.5\t0.5\t1\n");
  const std::string big = tableOf("1000d6");
  // The inner find ends the title line and the outer one the first row, so exactly two lines are
  // compared.
  EXPECT_EQ(big.substr(0, big.find('\n', big.find('\n') + 1) + 1),
            "# 1000d6\n1000\t7.0591e-779\t1\t7.0591e-779\n");
  EXPECT_TRUE(big.ends_with("\n6000\t7.0591e-779\t7.0591e-779\t1\n"));
}

}  // namespace
}  // namespace dados::grafico
