#include "counting/dice_polynomial.h"

#include <gtest/gtest.h>

#include <random>

namespace dados {
namespace {

// Plain schoolbook product, the reference for every fast path.
std::vector<Count> plainProduct(const std::vector<Count>& a, const std::vector<Count>& b) {
  std::vector<Count> result(a.size() + b.size() - 1);
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < b.size(); ++j) result[i + j] += a[i] * b[j];
  }
  return result;
}

std::vector<Count> plainDie(int faces) { return std::vector<Count>(faces, Count(1)); }

std::vector<Count> plainDice(const std::vector<DiceGroup>& groups) {
  std::vector<Count> result{Count(1)};
  for (const DiceGroup& group : groups) {
    for (int i = 0; i < group.dice; ++i) result = plainProduct(result, plainDie(group.faces));
  }
  return result;
}

TEST(DicePolynomialTest, EqualDicePowerMatchesRepeatedProducts) {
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
  EXPECT_EQ(equalDicePower(6, 3)[7], 27);
  // 8191 coins: the middle coefficient is a binomial coefficient of 2,464 digits.
  Count middle;
  mpz_bin_uiui(middle.get_mpz_t(), 8191, 4095);
  const std::vector<Count> coins = equalDicePower(2, 8191);
  ASSERT_EQ(coins.size(), 8192u);
  EXPECT_EQ(coins[4095], middle);
  EXPECT_EQ(coins[4096], middle);
  EXPECT_EQ(coins[8191], 1);
}

TEST(DicePolynomialTest, ConvolveDieAddsOneDie) {
  std::vector<Count> poly{Count(3), Count(0), Count("99999999999999999999999"), Count(1)};
  std::vector<Count> scratch;
  for (int faces : {1, 2, 5, 1, 9, 3}) {
    const std::vector<Count> expected = plainProduct(poly, plainDie(faces));
    convolveDie(poly, faces, scratch);
    EXPECT_EQ(poly, expected) << faces;
  }
}

TEST(DicePolynomialTest, PackedProductMatchesTheSchoolbookProduct) {
  std::mt19937 random(99);
  gmp_randclass bits(gmp_randinit_default);
  bits.seed(3);
  for (int round = 0; round < 40; ++round) {
    std::vector<Count> a(1 + random() % 60);
    std::vector<Count> b(1 + random() % 60);
    const unsigned long width = 1 + random() % 300;
    for (Count& c : a) c = random() % 4 == 0 ? Count(0) : bits.get_z_bits(width);
    for (Count& c : b) c = bits.get_z_bits(1 + random() % 200);
    EXPECT_EQ(multiplyPolynomials(a, b), plainProduct(a, b)) << round;
  }
  // All-zero and single-coefficient operands.
  EXPECT_EQ(multiplyPolynomials({Count(0), Count(0)}, {Count(5)}),
            (std::vector<Count>{Count(0), Count(0)}));
  EXPECT_EQ(multiplyPolynomials({Count(7)}, {Count(6)}), std::vector<Count>{Count(42)});
}

TEST(DicePolynomialTest, GroupsInAnyMixMatchThePlainConvolution) {
  const std::vector<std::vector<DiceGroup>> cases = {
      {},
      {{1, 4}},
      {{6, 1}, {10, 2}},
      {{2, 1}, {3, 1}, {4, 1}, {5, 1}},
      {{6, 30}},
      {{6, 20}, {4, 30}},          // two groups past the die-by-die limit
      {{3, 17}, {2, 40}, {9, 5}},  // a power, a packed product, dice one by one
      {{6, 0}, {8, 1}, {1, 9}},
  };
  for (const auto& groups : cases) {
    EXPECT_EQ(countDiceGroups(groups), plainDice(groups)) << groups.size() << " groups";
  }
}

}  // namespace
}  // namespace dados
