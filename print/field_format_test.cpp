#include "print/field_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace dados {
namespace {

struct NumberCase {
  int positions;
  int64_t value;
  std::string expected;
};

TEST(NumberFieldText, AlignsOverflowsAndGoesExponential) {
  const std::vector<NumberCase> cases = {
      // The four-position column: right-aligned, then "%" with the whole text.
      {4, 7, "   7"},
      {4, -8, "  -8"},
      {4, 100, " 100"},
      {4, 9999, "9999"},
      {4, -999, "-999"},
      {4, 10000, "%10000"},
      {4, -1000, "%-1000"},
      {4, -32768, "%-32768"},
      {4, 0, "   0"},
      // A total past 16 bits is printed as its true value.
      {4, 32779, "%32779"},
      {3, -32768, "%-32768"},
      // Four characters too wide is the last whole overflow; five go exponential.
      {3, 1234567, "%1234567"},
      {3, 12345678, "% 12D+06"},
      {3, -123456, "%-123456"},
      {3, -1234567, "%-12D+05"},
      {4, 123456789, "% 123D+06"},
      // The leading digits round with a half going up, a carry moving the exponent.
      {3, 12500000, "% 13D+06"},
      {3, 12499999, "% 12D+06"},
      {3, 99500000, "% 10D+07"},
      {1, 123456, "% 1D+05"},
      {1, 12345, "%12345"},
      {4, std::numeric_limits<int64_t>::min(), "%-922D+16"},
      {4, std::numeric_limits<int64_t>::max(), "% 922D+16"},
      {20, std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(numberFieldText(c.positions, c.value), c.expected)
        << c.value << " in " << c.positions;
  }
}

struct DoubleCase {
  int positions;
  double value;
  std::string expected;
};

void expectDoubleCases(const std::vector<DoubleCase>& cases) {
  for (const DoubleCase& c : cases) {
    EXPECT_EQ(doubleFieldText(c.positions, c.value), c.expected)
        << std::hexfloat << c.value << " in " << c.positions;
  }
}

TEST(DoubleFieldText, ThreePositionColumn) {
  expectDoubleCases({
      {3, 12.5, " 13"},
      {3, 0.4999, "  0"},
      {3, 0.5, "  1"},
      {3, 1.5, "  2"},
      {3, 2.5, "  3"},
      {3, 99.5, "100"},
      {3, 100.0, "100"},
      {3, 33.333333333333336, " 33"},
      {3, 14.499999999999998, " 15"},
      {3, 0.49999999999999994, "  0"},
      {3, 1000.0, "%1000"},
      {3, -0.5, " -1"},
      {3, -1.5, " -2"},
      {3, 0.0, "  0"},
  });
}

TEST(DoubleFieldText, SixteenDigitReductionDecidesTheHalf) {
  expectDoubleCases({
      // Just below a half, but a half at 16 digits: goes up like the half.
      {3, 2.4999999999999996, "  3"},
      {3, 0.49999999999999997, "  0"},  // the same double as 0.49999999999999994
      // Just below a half by more than the 16th digit: goes down.
      {3, 2.499999999999999, "  2"},
      {3, 14.49999999999999, " 14"},
      // Just above a half.
      {3, 0.5000000000000001, "  1"},
      // The carry of a whole number runs through the nines.
      {4, 999.5, "1000"},
      {3, 999.5, "%1000"},
      {3, 999.4999999999999, "999"},
      {4, 9999.5, "%10000"},
      {3, -2.5, " -3"},
      {3, -99.5, "%-100"},
      {4, -99.5, "-100"},
  });
}

TEST(DoubleFieldText, SignOfValuesThatRoundToZero) {
  expectDoubleCases({
      {3, -0.4, " -0"},
      {3, -0.0, "  0"},
      {3, -1e-300, " -0"},
      {3, -5e-324, " -0"},
      {3, 1e-300, "  0"},
      {3, 5e-324, "  0"},
      {3, DBL_MIN, "  0"},
      {3, 1e-5, "  0"},
      {3, 0.0999999, "  0"},
  });
}

TEST(DoubleFieldText, IntegralDoublesKeepSixteenDigits) {
  expectDoubleCases({
      // 2^53 and 2^53 + 2: sixteen digits, shown exactly.
      {16, 9007199254740992.0, "9007199254740992"},
      {16, 9007199254740994.0, "9007199254740994"},
      // 2^60 = 1152921504606846976: the 17th digit 9 rounds the 16th up.
      {20, 1152921504606846976.0, " 1152921504606847000"},
      // 2^57 = 144115188075855872: the 17th digit 7 rounds up, the 18th is dropped.
      {18, 144115188075855872.0, "144115188075855900"},
      // The double written 1e24 is 999999999999999983222784: sixteen nines and an 8 become 10^24.
      {26, 1e24, " 1000000000000000000000000"},
      {3, 1e24, "% 10D+23"},
  });
}

TEST(DoubleFieldText, ExponentialForm) {
  expectDoubleCases({
      {3, 12345678.0, "% 12D+06"},
      {3, 1234567.0, "%1234567"},
      {4, 12345678.0, "%12345678"},
      {4, 123456789.0, "% 123D+06"},
      {3, -12345678.0, "%-12D+06"},
      {3, 12345678.5, "% 12D+06"},
      {3, 99999999.6, "% 10D+07"},
      {3, 1e300, "% 10D+299"},
      {3, -1e300, "%-10D+299"},
      {3, DBL_MAX, "% 18D+307"},
      {4, DBL_MAX, "% 180D+306"},
  });
}

TEST(DoubleFieldText, NonFiniteValuesGiveATextWithoutTrapping) {
  expectDoubleCases({
      {3, std::numeric_limits<double>::infinity(), "% INF"},
      {3, -std::numeric_limits<double>::infinity(), "%-INF"},
      {3, std::numeric_limits<double>::quiet_NaN(), "% NAN"},
  });
}

TEST(DoubleFieldText, PercentagesOfATableShowTheirRoundedValue) {
  // 1/36, 2/36, ... of 2d6 and their tails, as a report computes them.
  const std::vector<DoubleCase> cases = {
      {3, 1.0 / 36.0 * 100.0, "  3"},   // 2.777...
      {3, 3.0 / 36.0 * 100.0, "  8"},   // 8.333...
      {3, 6.0 / 36.0 * 100.0, " 17"},   // 16.666...
      {3, 35.0 / 36.0 * 100.0, " 97"},  // 97.222...
      {3, 36.0 / 36.0 * 100.0, "100"},
  };
  expectDoubleCases(cases);
}

}  // namespace
}  // namespace dados
