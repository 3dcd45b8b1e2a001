#include "counting/limb_polynomial.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "counting/test_polynomials.h"

namespace dados {
namespace {

size_t limbsFor(const std::vector<Count>& poly) {
  size_t widest = 1;
  for (const Count& c : poly) widest = std::max(widest, mpz_size(c.get_mpz_t()));
  return widest;
}

LimbPolynomial limbsOf(const std::vector<Count>& poly) {
  return toLimbPolynomial(poly, poly.size(), limbsFor(poly));
}

// The product through multiplyLimbPolynomials, with room for the plain product.
std::vector<Count> packedProduct(const std::vector<Count>& a, const std::vector<Count>& b) {
  const std::vector<Count> plain = plainProduct(a, b);
  return multiplyLimbPolynomials(limbsOf(a), limbsOf(b), plain.size(), limbsFor(plain)).toCounts();
}

Count allOnes(unsigned long bits) { return (Count(1) << bits) - 1; }

TEST(LimbPolynomialTest, PackedProductMatchesThePlainConvolution) {
  // Widths on both sides of one and two limbs, lengths from one coefficient to a few hundred: with
  // every coefficient at its widest, the sums of products need the slots' guard bits.
  const unsigned long widths[] = {63, 64, 65, 127, 128, 129};
  const struct { size_t a, b; } lengths[] = {{1, 1}, {1, 300}, {5, 5}, {64, 65}, {300, 200}};
  gmp_randclass bits(gmp_randinit_default);
  bits.seed(11);
  for (unsigned long wa : widths) {
    for (unsigned long wb : widths) {
      for (const auto& length : lengths) {
        std::vector<Count> a(length.a, allOnes(wa));
        std::vector<Count> b(length.b);
        for (Count& c : b) c = bits.get_z_bits(wb) | (Count(1) << (wb - 1));
        ASSERT_EQ(packedProduct(a, b), plainProduct(a, b))
            << wa << " by " << wb << " bits, " << length.a << " by " << length.b;
        std::fill(b.begin(), b.end(), allOnes(wb));
        ASSERT_EQ(packedProduct(a, b), plainProduct(a, b))
            << wa << " by " << wb << " bits of ones, " << length.a << " by " << length.b;
      }
    }
  }
  // Five 2^62 - 1 by five 1s: coefficient 4 is past 64 bits.
  const std::vector<Count> five(5, allOnes(62));
  const std::vector<Count> ones(5, Count(1));
  EXPECT_EQ(packedProduct(five, ones)[4], 5 * allOnes(62));
  // Zero coefficients, and a single coefficient.
  EXPECT_EQ(packedProduct({Count(0), Count(0)}, {Count(5)}), (std::vector<Count>{0, 0}));
  EXPECT_EQ(packedProduct({Count(7)}, {Count(6)}), std::vector<Count>{Count(42)});
}

TEST(LimbPolynomialTest, AddDieIsOneMoreDie) {
  std::vector<DiceGroup> groups;
  LimbPolynomial poly(polynomialLength({{200, 2}, {9, 3}, {2, 70}, {5, 1}}),
                      totalLimbs({{200, 2}, {9, 3}, {2, 70}, {5, 1}}));
  for (const DiceGroup die : {DiceGroup{2, 1}, {5, 1}, {1, 1}, {9, 3}, {2, 69}, {200, 2}}) {
    for (int i = 0; i < die.dice; ++i) {
      groups.push_back({die.faces, 1});
      addDie(poly, die.faces, totalLimbs(groups));
    }
    ASSERT_EQ(poly.toCounts(), plainDice(groups)) << groups.size() << " dice, last d" << die.faces;
  }
}

TEST(LimbPolynomialTest, DiceThatMirrorOnlyWhatTheNextReadsCountTheSame) {
  // Each die mirrors the upper half only up to the next product's middle, the last die all of
  // it: one coefficient short, and the next die reads a stale one. Odd and even lengths, a next
  // die larger and smaller than the last, and one face.
  const std::vector<std::vector<int>> cases = {
      {2, 3, 2, 7, 6, 2, 2, 9},
      {5, 5, 4, 1, 3, 2},
      {200, 2, 199, 3},
      {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 100, 101},
      {6, 1, 6, 1},
  };
  for (const std::vector<int>& faces : cases) {
    std::vector<DiceGroup> dice;
    for (int f : faces) dice.push_back({f, 1});
    LimbPolynomial poly(polynomialLength(dice), totalLimbs(dice));
    for (size_t i = 0; i < faces.size(); ++i) {
      const std::vector<DiceGroup> sofar(dice.begin(), dice.begin() + static_cast<long>(i) + 1);
      addDie(poly, faces[i], totalLimbs(sofar), i + 1 < faces.size() ? faces[i + 1] : 0);
    }
    EXPECT_EQ(poly.toCounts(), plainDice(dice)) << faces.size() << " dice, first d" << faces[0];
  }
}

TEST(LimbPolynomialTest, JointPowerMatchesThePlainConvolution) {
  const std::vector<std::vector<DiceGroup>> cases = {
      {{2, 1}, {3, 1}},
      {{2, 3}, {3, 2}},
      {{2, 40}, {3, 25}},  // counts past one limb
      {{2, 5}, {3, 4}, {6, 2}},
      {{4, 1}, {7, 1}},
      {{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}},
      {{5, 7}, {12, 3}, {13, 2}},
      {{2, 200}, {3, 100}, {4, 60}},  // several limbs, many terms of either sign
  };
  for (const std::vector<DiceGroup>& groups : cases) {
    ASSERT_TRUE(jointRecurrenceFits(groups)) << groups.size() << " groups";
    LimbPolynomial poly(polynomialLength(groups), totalLimbs(groups));
    jointPower(groups, poly);
    EXPECT_EQ(poly.toCounts(), plainDice(groups)) << groups.size() << " groups";
  }
}

TEST(LimbPolynomialTest, JointRecurrenceFitsWhileItsMultipliersFitOneLimb) {
  // The product of one die of each size 2 .. 21 is 21! (above 2^64); up to 20 it fits, but the
  // multipliers g(j)·k of 20 sizes reach 2^64 within a few thousand coefficients.
  std::vector<DiceGroup> sizes;
  for (int faces = 2; faces <= 21; ++faces) sizes.push_back({faces, 1});
  EXPECT_FALSE(jointRecurrenceFits(sizes));
  sizes.pop_back();
  EXPECT_TRUE(jointRecurrenceFits(sizes));
  sizes.front().dice = 3000;
  EXPECT_FALSE(jointRecurrenceFits(sizes));
  // The coins' multiplier is their number of dice.
  EXPECT_TRUE(jointRecurrenceFits({{2, 5957}, {3, 1}}));
}

TEST(LimbPolynomialTest, JointPowerRefusesWhatItCannotCountExactly) {
  // Coins and twelve of each size 3 .. 20: the multipliers pass 2^64 only with the d20s.
  std::vector<DiceGroup> unfit{{2, 3000}};
  for (int faces = 3; faces <= 20; ++faces) unfit.push_back({faces, 12});
  const std::vector<DiceGroup> fit(unfit.begin(), unfit.end() - 1);
  ASSERT_TRUE(jointRecurrenceFits(fit));
  const size_t length = polynomialLength(fit);
  const size_t width = totalLimbs(fit);
  const struct {
    const char* fault;
    std::vector<DiceGroup> groups;
    size_t capacity;
    size_t width;
    size_t oneAtLimb;  // the limb of coefficient 0 that is 1
    bool refused;
  } cases[] = {
      {"multipliers past one limb", unfit, polynomialLength(unfit), totalLimbs(unfit), 0, true},
      {"one coefficient short", fit, length - 1, width, 0, true},
      {"one limb short", fit, length, width - 1, 0, true},
      {"not the polynomial 1", fit, length, width, width - 1, true},
      {"the room it needs", fit, length, width, 0, false},
  };
  for (const auto& c : cases) {
    LimbPolynomial poly(c.capacity, c.width);
    std::swap(poly.coefficient(0)[0], poly.coefficient(0)[c.oneAtLimb]);
    const std::vector<Count> before = poly.toCounts();
    if (c.refused) {
      EXPECT_THROW(jointPower(c.groups, poly), std::logic_error) << c.fault;
      EXPECT_EQ(poly.toCounts(), before) << c.fault;
    } else {
      EXPECT_NO_THROW(jointPower(c.groups, poly)) << c.fault;
    }
  }
}

}  // namespace
}  // namespace dados
