/*
 * Checks the power of equal dice and the planned count of mixed groups against a plain
 * convolution, and the power also against values known without it.
 */
#include "counting/dice_polynomial.h"

#include <gtest/gtest.h>

#include "counting/test_polynomials.h"

namespace dados {
namespace {

TEST(DicePolynomialTest, EqualDicePowerMatchesRepeatedProducts) {
  // Faces come first, then dice. The first three cases are the polynomial 1, those of two faces
  // take the binomial branch, and 1d6 ends before a term leaves the running sums.
  const DiceGroup cases[] = {{1, 0}, {1, 5},  {6, 0},  {6, 1},  {2, 1},  {2, 12},  {3, 2},
                             {6, 3}, {6, 13}, {7, 20}, {20, 9}, {2, 63}, {100, 3}, {13, 40}};
  for (const DiceGroup& c : cases) {
    EXPECT_EQ(equalDicePower(c.faces, c.dice), plainDice({c})) << c.dice << "d" << c.faces;
  }
}

TEST(DicePolynomialTest, EqualDicePowerKnownValues) {
  // 2d6: the familiar triangle; 3d6: 27 ways to roll 10 or 11.
  const std::vector<Count> twoD6 = equalDicePower(6, 2);
  const std::vector<Count> expected = {1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1};
  EXPECT_EQ(twoD6, std::vector<Count>(expected.begin(), expected.end()));
  // Index 7 is the sum 10, as the smallest is 3. It is the last coefficient that the recurrence
  // forms; index 8 is its mirror image.
  EXPECT_EQ(equalDicePower(6, 3)[7], 27);
  // 8191 coins: the middle coefficient is a binomial coefficient of 2,464 digits.
  Count middle;
  mpz_bin_uiui(middle.get_mpz_t(), 8191, 4095);
  const std::vector<Count> coins = equalDicePower(2, 8191);
  ASSERT_EQ(coins.size(), 8192u);
  EXPECT_EQ(coins[4095], middle);
  // The first mirrored coefficient: with an odd number of coins the two middle ones are equal.
  EXPECT_EQ(coins[4096], middle);
  EXPECT_EQ(coins[8191], 1);
}

TEST(DicePolynomialTest, GroupsInAnyMixMatchThePlainConvolution) {
  // No groups at all, one-sided dice and groups of no dice must leave the count of the others
  // unchanged.
  const std::vector<std::vector<DiceGroup>> cases = {
      {},        {{1, 4}},           {{6, 1}, {10, 2}},          {{2, 1}, {3, 1}, {4, 1}, {5, 1}},
      {{6, 30}}, {{6, 20}, {4, 30}}, {{3, 17}, {2, 40}, {9, 5}}, {{6, 0}, {8, 1}, {1, 9}},
  };
  for (const auto& groups : cases) {
    EXPECT_EQ(countDiceGroups(groups), plainDice(groups)) << groups.size() << " groups";
  }
}

}  // namespace
}  // namespace dados
