#include "grafico/terminal_chart.h"

#include <gtest/gtest.h>

#include "grafico/roll_notation.h"

namespace dados::grafico {
namespace {

std::vector<std::string> chartOf(std::string_view text, const ChartFrame& frame) {
  const Roll roll = *parseRoll(text).roll;
  const Distribution distribution = distributionOf(roll);
  return terminalChart(rollText(roll), distribution, summarize(roll, distribution), frame);
}

std::string repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(TerminalChartTest, TwoD2AsBytes) {
  // 40 columns: label 1, blank, axis, 31 bar columns, blank, "25.0%". A quarter is half the
  // highest bar: 124 eighths, 15 full columns and a half in UTF-8, 16 columns of "#" in ASCII.
  const std::vector<std::string> utf8 = {
      "2d2 · % de cada total",
      "2 │" + repeat("█", 15) + "▌" + repeat(" ", 15) + " 25.0%",
      "3 │" + repeat("█", 31) + " 50.0%",
      "4 │" + repeat("█", 15) + "▌" + repeat(" ", 15) + " 25.0%",
      "media: 3",
      "desviación típica: 0.707106781187",
      "mínimo: 2 · máximo: 4 · mediana: 3",
      "percentil 5: 2 · percentil 95: 4",
  };
  EXPECT_EQ(chartOf("2d2", {40, 10, Charset::kUtf8, false}), utf8);
  const std::vector<std::string> ascii = {
      "2d2 - % de cada total",
      "2 |" + repeat("#", 16) + repeat(" ", 15) + " 25.0%",
      "3 |" + repeat("#", 31) + " 50.0%",
      "4 |" + repeat("#", 16) + repeat(" ", 15) + " 25.0%",
      "media: 3",
      "desviacion tipica: 0.707106781187",
      "minimo: 2; maximo: 4; mediana: 3",
      "percentil 5: 2; percentil 95: 4",
  };
  EXPECT_EQ(chartOf("2d2", {40, 10, Charset::kAscii, false}), ascii);
}

TEST(TerminalChartTest, ThatTotalOrMoreScalesToTheFirstBar) {
  const std::vector<std::string> lines = chartOf("2d2", {40, 10, Charset::kUtf8, true});
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "2d2 · % de ese total o más");
  EXPECT_EQ(lines[1], "2 │" + repeat("█", 30) + " 100.0%");
  EXPECT_EQ(lines[2], "3 │" + repeat("█", 22) + "▌" + repeat(" ", 7) + "  75.0%");
  EXPECT_EQ(lines[3], "4 │" + repeat("█", 7) + "▌" + repeat(" ", 22) + "  25.0%");
}

TEST(TerminalChartTest, LongRollsAreGroupedWithTheirTailsFolded) {
  const std::vector<std::string> lines = chartOf("1000d6", {80, 25, Charset::kUtf8, false});
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[0], "1000d6 · % de cada total");
  EXPECT_EQ(lines[1].substr(0, lines[1].find(" │")), "    ≤ 3281");
  EXPECT_EQ(lines[2].substr(0, lines[2].find(" │")), "3282..3304");
  EXPECT_EQ(lines[21].substr(0, lines[21].find(" │")), "    ≥ 3719");
  EXPECT_EQ(lines[22],
            "media: 3500 · desviación típica: 54.0061724867 · mínimo: 1000 · máximo: 6000");
  EXPECT_EQ(lines[23], "mediana: 3500 · percentil 5: 3411 · percentil 95: 3589");
}

TEST(TerminalChartTest, FitsTheTerminal) {
  std::string list;
  for (int faces = 2; faces <= 128; ++faces) list += "+d" + std::to_string(faces);
  const ChartFrame frames[] = {{80, 25, Charset::kUtf8, false},  {120, 40, Charset::kUtf8, false},
                               {50, 12, Charset::kAscii, false}, {80, 25, Charset::kAscii, true},
                               {200, 60, Charset::kUtf8, true},  {40, 10, Charset::kUtf8, false}};
  for (const std::string_view roll :
       {std::string_view("3d6"), std::string_view("1000d6"), std::string_view("d8192"),
        std::string_view("2d10-d6-11"), std::string_view("8191d2"), std::string_view(list)}) {
    for (const ChartFrame& frame : frames) {
      const std::vector<std::string> lines = chartOf(roll, frame);
      EXPECT_LE(lines.size(), static_cast<size_t>(frame.height - 1)) << roll << " " << frame.width;
      EXPECT_GE(lines.size(), 6u) << roll;
      for (const std::string& line : lines) {
        EXPECT_LE(displayWidth(line), frame.width) << roll << ": " << line;
      }
    }
  }
}

TEST(TerminalChartTest, DecimalsTellDifferentBarsApart) {
  const auto percents = [](std::initializer_list<const char*> texts) {
    std::vector<mpq_class> values;
    for (const char* text : texts) {
      values.emplace_back(text, 10);
      values.back().canonicalize();
    }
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
      {percents({"1/200", "1/100"}), 2},  // 0.005 and 0.01: "0.0" both, then 0.00 and 0.01
      {percents({"1/3", "1000000001/3000000000"}), kMostDecimals},  // apart only past the cap
  };
  for (const Case& c : cases) EXPECT_EQ(percentDecimals(c.values), c.decimals);
}

TEST(TerminalChartTest, PercentTextShowsTinyChances) {
  const auto q = [](const char* text) {
    mpq_class value(text, 10);
    value.canonicalize();
    return value;
  };
  EXPECT_EQ(percentText(q("100/216"), 1), "0.5");
  EXPECT_EQ(percentText(q("49/10000"), 3), "0.005");
  EXPECT_EQ(percentText(q("49/10000"), 2), "0.0049");
  EXPECT_EQ(percentText(q("1/1000000000"), 3), "1e-09");
  EXPECT_EQ(percentText(q("100"), 1), "100.0");
}

}  // namespace
}  // namespace dados::grafico
