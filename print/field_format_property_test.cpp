// Cross-check of the double field against an independent exact computation in rationals.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "print/field_format.h"

namespace dados {
namespace {

constexpr int kWideField = 40;  // wide enough for every whole number checked here

mpz_class pow10(int n) {
  mpz_class result;
  mpz_ui_pow_ui(result.get_mpz_t(), 10, static_cast<unsigned long>(n));
  return result;
}

mpq_class scaledByPow10(const mpq_class& x, int n) {
  // pow10 casts its exponent to unsigned, so a negative n must become a division by 10^-n.
  if (n >= 0) return mpq_class(x * mpq_class(pow10(n)));
  return mpq_class(x / mpq_class(pow10(-n)));
}

mpz_class floorOf(const mpq_class& x) {
  mpz_class result;
  mpz_fdiv_q(result.get_mpz_t(), x.get_num_mpz_t(), x.get_den_mpz_t());
  return result;
}

// The field text of a finite double whose whole magnitude has at most 39 digits.
std::string referenceText(double value) {
  const mpq_class magnitude(std::fabs(value));  // exact
  std::string digits = "0";
  // Zero has to skip the search: no power of ten lifts it to 1, and the second loop below would
  // not end.
  if (magnitude != 0) {
    // The two loops settle on 10^(e-1) <= magnitude < 10^e: 12.5 gives e = 2 and 0.05 gives e =
    // -1.
    int e = 0;
    while (scaledByPow10(magnitude, -e) >= 1) ++e;
    while (scaledByPow10(magnitude, 1 - e) < 1) --e;
    const mpq_class half(1, 2);
    // Keeps 16 digits with a half going up. For 14.499999999999998, e is 2 and the scaled value
    // 1449999999999999.82 becomes 1450000000000000, that is 14.5, which the last step rounds to
    // 15.
    mpz_class kept = floorOf(scaledByPow10(magnitude, 16 - e) + half);
    if (kept == pow10(16)) {
      // Sixteen nines that round up need a 17th digit; dropping a zero and raising e leaves the
      // value as it was.
      kept = pow10(15);
      ++e;
    }
    const mpq_class reduced = scaledByPow10(mpq_class(kept), e - 16);
    digits = floorOf(reduced + half).get_str();
  }
  // The sign comes from the value and not from the digits, so -0.4 reads "-0".
  const std::string t = (value < 0 ? "-" : "") + digits;
  // The subtraction is unsigned: a sign and 39 digits leave exactly 0 blanks, and one more
  // character would wrap round to a huge count.
  return std::string(kWideField - t.size(), ' ') + t;
}

TEST(DoubleFieldTextProperty, MatchesExactRationalRoundingOverManyMagnitudes) {
  std::mt19937_64 random(20240601);
  std::uniform_real_distribution<double> exponent(-7.0, 38.0);
  for (int i = 0; i < 20000; ++i) {
    const double value = std::pow(10.0, exponent(random)) * (i % 2 == 0 ? 1 : -1);
    ASSERT_EQ(doubleFieldText(kWideField, value), referenceText(value)) << std::hexfloat << value;
  }
}

TEST(DoubleFieldTextProperty, MatchesExactRationalRoundingNextToHalves) {
  // Whole numbers plus a half, and the doubles a few steps on either side of it.
  std::mt19937_64 random(7);
  for (int i = 0; i < 5000; ++i) {
    const int digits = 1 + i % 16;
    std::uniform_int_distribution<int64_t> whole(0, static_cast<int64_t>(std::pow(10.0, digits)));
    // From 2^52 on doubles have no halves, so for the longest whole numbers this sum is itself
    // rounded to an integer.
    double value = static_cast<double>(whole(random)) + 0.5;
    // Six steps down and twelve checks going up put the starting value seventh, with five larger
    // neighbours after it.
    for (int step = 0; step < 6; ++step) value = std::nextafter(value, 0.0);
    for (int step = 0; step < 12; ++step) {
      ASSERT_EQ(doubleFieldText(kWideField, value), referenceText(value)) << std::hexfloat << value;
      ASSERT_EQ(doubleFieldText(kWideField, -value), referenceText(-value))
          << std::hexfloat << -value;
      value = std::nextafter(value, 1e300);
    }
  }
}

TEST(DoubleFieldTextProperty, MatchesExactRationalRoundingNextToPowersOfTen) {
  for (int n = -6; n <= 38; ++n) {
    // Five steps below the power in all, so the ten checks cross it and meet the runs of nines
    // that carry into a new digit.
    double value = std::nextafter(std::pow(10.0, n), 0.0);
    for (int i = 0; i < 4; ++i) value = std::nextafter(value, 0.0);
    for (int step = 0; step < 10; ++step) {
      ASSERT_EQ(doubleFieldText(kWideField, value), referenceText(value)) << std::hexfloat << value;
      value = std::nextafter(value, 1e300);
    }
  }
}

}  // namespace
}  // namespace dados
