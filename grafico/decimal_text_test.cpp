#include "grafico/decimal_text.h"

#include <gtest/gtest.h>

namespace dados::grafico {
namespace {

mpq_class q(std::string_view text) {
  mpq_class value(std::string(text), 10);
  value.canonicalize();
  return value;
}

TEST(DecimalTextTest, SignificantDigits) {
  struct Case {
    std::string_view value;
    int digits;
    std::string_view text;
  };
  const Case cases[] = {
      {"1/36", 6, "0.0277778"},
      {"35/36", 6, "0.972222"},
      {"1", 6, "1"},
      {"0", 6, "0"},
      {"1/8", 6, "0.125"},
      {"-7/2", 12, "-3.5"},
      {"3500", 12, "3500"},
      {"999999999999", 12, "999999999999"},
      {"9999999999995", 12, "1e+13"},       // a tie, up to an even digit and one more place
      {"9999995/10000000", 6, "1"},         // rounds up into one more digit: 0.999999|5 -> 1
      {"1234565/10000000", 6, "0.123456"},  // a tie to the even digit
      {"1234575/10000000", 6, "0.123458"},
      {"1/10000", 6, "0.0001"},  // %g's edge: an exponent of -4 is still fixed
      {"1/100000", 6, "1e-05"},
      {"1/1000000", 6, "1e-06"},
      {"123456/10000000000", 6, "1.23456e-05"},
      {"1234567", 6, "1.23457e+06"},
      {"123456", 6, "123456"},
      {"1/3", 2, "0.33"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(significantText(q(c.value), c.digits), c.text) << c.value << " " << c.digits;
  }
}

TEST(DecimalTextTest, SignificantDigitsOfAChanceNoDoubleCanHold) {
  // 6^-1000 = 7.0590...e-779, the chance of 1000d6 showing 1000.
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 6, 1000);
  EXPECT_EQ(significantText(mpq_class(1, power), 6), "7.0591e-779");
}

TEST(DecimalTextTest, FixedDecimals) {
  struct Case {
    std::string_view value;
    int decimals;
    std::string_view text;
  };
  const Case cases[] = {
      {"25/2", 1, "12.5"},   {"25/2", 0, "12"},    {"27/2", 0, "14"},    {"100/216", 1, "0.5"},
      {"1/216", 3, "0.005"}, {"1/3", 0, "0"},      {"-1/3", 1, "-0.3"},  {"-1/30", 1, "0.0"},
      {"100", 2, "100.00"},  {"1/200", 2, "0.00"}, {"3/200", 2, "0.02"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fixedText(q(c.value), c.decimals), c.text) << c.value << " " << c.decimals;
  }
}

}  // namespace
}  // namespace dados::grafico
