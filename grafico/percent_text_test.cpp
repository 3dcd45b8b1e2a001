#include "grafico/percent_text.h"

#include <gtest/gtest.h>

namespace dados::grafico {
namespace {

mpq_class q(std::string_view text) {
  mpq_class value(std::string(text), 10);
  value.canonicalize();
  return value;
}

TEST(PercentTextTest, FixedDecimalsThatNeverReadZeroOrWholeForAnUncertainChance) {
  struct Case {
    std::string_view percent;
    int decimals;
    std::string_view text;
  };
  const Case cases[] = {
      {"100/216", 1, "0.5"},
      {"25", 1, "25.0"},
      {"100", 2, "100"},  // certain, and impossible: no decimals
      {"0", 2, "0"},
      {"49/10000", 3, "0.005"},
      {"49/10000", 2, "0.0049"},  // reads 0.00: two significant digits instead
      {"1/10000", 1, "0.0001"},
      {"99999/1000000000", 1, "<0.0001"},  // just under 10^-4
      {"1/1000000000", 3, "<0.0001"},
      {"9994/100", 1, "99.9"},
      {"9995/100", 1, ">99.9"},  // rounds up to 100.0
      {"999999/10000", 2, ">99.99"},
      {"999999/10000", 0, ">99"},
      {"1/3", 0, "0.33"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(percentText(q(c.percent), c.decimals), c.text) << c.percent << " " << c.decimals;
  }
}

TEST(PercentTextTest, AGlanceIsFourSignificantDigitsWithoutAnExponent) {
  struct Case {
    std::string_view percent;
    std::string_view text;
  };
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 6, 1000);
  const Case cases[] = {
      {"25/2", "12.5"},
      {"100/216", "0.463"},
      {"1/3", "0.3333"},
      {"1000/3", "333.3"},
      {"95/10000", "0.0095"},
      {"1/10000", "0.0001"},
      {"12345/100000000", "0.0001234"},  // 4 digits from 10^-4 on
      {"1/100000", "<0.0001"},
      {"99995/1000", ">99.99"},  // 99.995, a tie up to 100
      {"99994/1000", "99.99"},
      {"100", "100"},
      {"0", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(glancePercent(q(c.percent)), c.text) << c.percent;
  // Two digits, as the SVG's note has them.
  EXPECT_EQ(glancePercent(q("996/10"), 2), ">99");
  EXPECT_EQ(glancePercent(q("994/10"), 2), "99");
  EXPECT_EQ(glancePercent(q("123/10000"), 2), "0.012");
  EXPECT_EQ(glancePercent(mpq_class(100, power)), "<0.0001");  // 6^-1000, a chance of 1000d6
}

TEST(PercentTextTest, DecimalsTellDifferentBarsApartWithinFourDigits) {
  const auto percents = [](std::initializer_list<const char*> texts) {
    std::vector<mpq_class> values;
    for (const char* text : texts) values.push_back(q(text));
    return values;
  };
  struct Case {
    std::vector<mpq_class> values;
    int decimals;
  };
  const Case cases[] = {
      {percents({"25", "50", "25"}), 1},
      {percents({"5", "5", "5"}), 1},
      {percents({"1001/100", "1002/100", "1/3"}), 2},
      // 0.005 and 0.01 read 0.0 both, so each shows two significant digits: apart at 1.
      {percents({"1/200", "1/100"}), 1},
      // 8.00001 and 8.00002 are apart only at 5 decimals; 4 digits allow 3.
      {percents({"800001/100000", "800002/100000"}), 3},
      // Above 10%, 2 decimals; certain and impossible chances do not count.
      {percents({"100", "0", "5000001/100000", "5000002/100000"}), 2},
      // Near 100: 99.99 and 99.9999 both read ">99.9" at 1 decimal, "99.99" and ">99.99" at 2.
      {percents({"99", "9999/100", "999999/10000"}), 2},
      // Small percentages may take more decimals: 0.01221 and 0.01222.
      {percents({"1221/100000", "1222/100000"}), 5},
      {percents({"100"}), kFewestDecimals},
  };
  for (const Case& c : cases) {
    std::string values;
    for (const mpq_class& v : c.values) values += v.get_str() + " ";
    EXPECT_EQ(percentDecimals(c.values), c.decimals) << values;
  }
}

}  // namespace
}  // namespace dados::grafico
