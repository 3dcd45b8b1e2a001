#include "counting/percentage.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <random>

namespace dados {
namespace {

Count power2(unsigned long exponent) {
  Count x;
  mpz_ui_pow_ui(x.get_mpz_t(), 2, exponent);
  return x;
}

// True when x is the double nearest to a / b, a tie going to the even significand.
::testing::AssertionResult isNearest(const Count& a, const Count& b, double x) {
  const mpq_class exact(a, b);
  const mpq_class error = abs(mpq_class(x) - exact);
  for (double neighbour : {std::nextafter(x, -1.0), std::nextafter(x, 2.0)}) {
    if (neighbour < 0) continue;
    const mpq_class other = abs(mpq_class(neighbour) - exact);
    if (other < error) {
      return ::testing::AssertionFailure()
             << x << " is farther from " << a << "/" << b << " than " << neighbour;
    }
    if (other == error) {
      int exponent = 0;
      const double mantissa = std::frexp(x, &exponent);
      const double steps = std::ldexp(mantissa, 53);
      if (std::fmod(steps, 2.0) != 0.0 && x >= std::ldexp(1.0, -1022)) {
        return ::testing::AssertionFailure() << "tie not broken to even: " << x;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(PercentageTest, SmallCountsFollowTheDoubleFormula) {
  EXPECT_EQ(percentage(3, 24), 12.5);
  EXPECT_EQ(percentage(1, 3), 1.0 / 3.0 * 100.0);
  EXPECT_EQ(percentage(5, 7), 5.0 / 7.0 * 100.0);
  EXPECT_EQ(percentage(36, 36), 100.0);
  EXPECT_EQ(percentage(0, 36), 0.0);
  const Count limit(static_cast<unsigned long>(kExactDoubleLimit));
  EXPECT_EQ(percentage(1, limit), std::ldexp(1.0, -53) * 100.0);
  EXPECT_EQ(percentage(limit - 1, limit), (std::ldexp(1.0, 53) - 1) / std::ldexp(1.0, 53) * 100.0);
}

TEST(PercentageTest, PastTwoToThe53TheExactRatioIsRounded) {
  // The formula would read 2^53 + 1 as 2^53 and give 2^-53; the exact ratio lies just below.
  const Count total = power2(53) + 1;
  const double expected = (std::ldexp(1.0, -53) - std::ldexp(1.0, -106)) * 100.0;
  EXPECT_EQ(percentage(1, total), expected);
  EXPECT_NE(percentage(1, total), std::ldexp(1.0, -53) * 100.0);
  EXPECT_EQ(percentage(total, total), 100.0);
}

TEST(PercentageTest, HalfwayRatiosGoToTheEvenDoubleAndNearTiesToTheNearer) {
  // Over 2^200, a numerator of n·2^146 is n·2^-54: in [1/2, 1) the doubles are 2^-53 apart, so an
  // odd n is a tie between two neighbours, and one more or one less is just past it.
  const Count b = power2(200);
  const double ulp = std::ldexp(1.0, -53);
  const struct {
    Count halfway;
    double below;  // the nearer neighbour of halfway - 1, and the even one of the tie
    double tie;
    double above;  // the nearer neighbour of halfway + 1
  } cases[] = {
      // 1/2 + 2^-54: between 1/2 (even) and 1/2 + 2^-53 (odd).
      {power2(199) + power2(146), 0.5, 0.5, 0.5 + ulp},
      // 3/4 + 2^-54: between 3/4 (even) and 3/4 + 2^-53.
      {3 * power2(198) + power2(146), 0.75, 0.75, 0.75 + ulp},
      // 3/4 + 3·2^-54: between 3/4 + 2^-53 (odd) and 3/4 + 2^-52 (even).
      {3 * power2(198) + 3 * power2(146), 0.75 + ulp, 0.75 + 2 * ulp, 0.75 + 2 * ulp},
      // 1 - 2^-54: between 1 - 2^-53 (odd) and 1 (even).
      {b - power2(146), 1.0 - ulp, 1.0, 1.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nearestRatio(c.halfway - 1, b), c.below) << c.halfway;
    EXPECT_EQ(nearestRatio(c.halfway, b), c.tie) << c.halfway;
    EXPECT_EQ(nearestRatio(c.halfway + 1, b), c.above) << c.halfway;
  }
}

TEST(PercentageTest, TheFastQuotientsMarginIsEnough) {
  // Its remainder lies 3 above the halfway point, the true quotient 0.5 below it (see fastRatio).
  const Count a = power2(64) - power2(61) - 1019;
  const Count b = (power2(63) + 2) * power2(64) + power2(64) - 1;
  const double x = nearestRatio(a, b);
  EXPECT_TRUE(isNearest(a, b, x));
  EXPECT_EQ(x, std::ldexp(7881299347898367.0, -116));
}

TEST(PercentageTest, TinyRatiosBecomeSubnormalsOrZero) {
  EXPECT_EQ(nearestRatio(1, power2(1074)), std::ldexp(1.0, -1074));
  EXPECT_EQ(nearestRatio(1, power2(1075)), 0.0);  // halfway to the least subnormal: even
  EXPECT_EQ(nearestRatio(3, power2(1076)), std::ldexp(1.0, -1074));
  EXPECT_EQ(nearestRatio(5, power2(1030)), std::ldexp(5.0, -1030));
  EXPECT_EQ(nearestRatio(1, power2(8191)), 0.0);
  EXPECT_EQ(percentage(1, power2(8191)), 0.0);
  EXPECT_EQ(percentage(1, power2(1075)), 0.0);
}

TEST(PercentageTest, HugeCountsRaiseNoFloatingPointException) {
  std::feclearexcept(FE_ALL_EXCEPT);
  const Count total = power2(8191);
  Count middle;
  mpz_bin_uiui(middle.get_mpz_t(), 8191, 4095);
  const double exact = percentage(middle, total);
  const double atLeast = percentage(total - 1, total);
  const double none = percentage(1, total);
  EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
  EXPECT_TRUE(isNearest(middle, total, exact / 100.0));
  EXPECT_NEAR(exact, 100.0 * std::sqrt(2.0 / (M_PI * 8191)), 1e-3);
  EXPECT_EQ(atLeast, 100.0);
  EXPECT_EQ(none, 0.0);
}

TEST(PercentageTest, RandomRatiosAreTheNearestDouble) {
  std::mt19937_64 random(20240517);
  gmp_randclass bits(gmp_randinit_default);
  bits.seed(7);
  for (int i = 0; i < 3000; ++i) {
    const unsigned long totalBits = 1 + random() % 9000;
    Count b = bits.get_z_bits(totalBits) + 1;
    const unsigned long waysBits = 1 + random() % totalBits;
    Count a = bits.get_z_bits(waysBits);
    if (a > b) std::swap(a, b);
    ASSERT_TRUE(isNearest(a, b, nearestRatio(a, b))) << i;
  }
}

}  // namespace
}  // namespace dados
