#include "grafico/comparison_chart.h"

#include <gtest/gtest.h>

#include "grafico/roll_notation.h"

namespace dados::grafico {
namespace {

std::vector<ShownRoll> shown(const std::vector<std::string_view>& texts) {
  std::vector<ShownRoll> rolls;
  for (const std::string_view text : texts) {
    const Roll roll = *parseRoll(text).roll;
    Distribution distribution = distributionOf(roll);
    const RollSummary summary = summarize(roll, distribution);
    rolls.push_back({rollText(roll), std::move(distribution), summary});
  }
  return rolls;
}

std::string repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(ComparisonChartTest, TwoRollsSideBySideAsBytes) {
  // 44 columns: label 1 and a blank, then two columns of 21: the axis, 13 bar columns, a blank,
  // "50.0%" and a blank between them; an impossible total reads "0%". Both rolls are drawn to the
  // scale of the highest bar, a half.
  const std::vector<std::string> expected = {
      "d2; d2+1 - % de cada total",
      "   d2                   d2+1",
      "1 |" + repeat("#", 13) + " 50.0% |" + repeat(" ", 13) + "    0%",
      "2 |" + repeat("#", 13) + " 50.0% |" + repeat("#", 13) + " 50.0%",
      "3 |" + repeat(" ", 13) + "    0% |" + repeat("#", 13) + " 50.0%",
      "d2; media: 1.5; desviacion tipica: 0.5",
      "minimo: 1; maximo: 2; mediana: 1",
      "percentil 5: 1; percentil 95: 2",
      "d2+1; media: 2.5; desviacion tipica: 0.5",
      "minimo: 2; maximo: 3; mediana: 2",
      "percentil 5: 2; percentil 95: 3",
      "d2 frente a d2+1: mayor 0%; igual 25.0%",
      "menor 75.0%",
  };
  EXPECT_EQ(comparisonChart(shown({"d2", "d2+1"}), {44, 30, Charset::kAscii, ChanceView::kEach}),
            expected);
}

TEST(ComparisonChartTest, FitsTheFrameWithTheSameBarsForEveryRoll) {
  struct Case {
    std::vector<std::string_view> rolls;
    int width;
    int height;
  };
  const Case cases[] = {
      {{"3d6", "2d10"}, 80, 25},
      {{"4d6k3", "3d6", "d6!+2", "2d20kh1"}, 80, 40},
      {{"1000d6", "1000d6k999"}, 100, 30},
      {{"10d10>=7", "-d6!"}, 60, 30},
      {{"4d6k3", "3d6", "d6!+2", "2d20kh1"}, 56, 40},  // bars of one column
      {{"4d6k3", "3d6", "d6!+2", "2d20kh1"}, 34, 40},  // the percentages alone
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines =
        comparisonChart(shown(c.rolls), {c.width, c.height, Charset::kUtf8, ChanceView::kEach});
    EXPECT_LE(static_cast<int>(lines.size()), c.height - 1) << c.rolls[0];
    for (const std::string& line : lines) {
      EXPECT_LE(displayWidth(line), c.width) << line;
    }
    // The bar lines, after the title and the names and before the texts (which all have a
    // colon), have one axis per roll, or none when there is no room for bars.
    size_t barLines = 0;
    for (size_t i = 2; i < lines.size() && lines[i].find(':') == std::string::npos; ++i) {
      size_t axes = 0;
      for (size_t at = lines[i].find("│"); at != std::string::npos;
           at = lines[i].find("│", at + 1)) {
        ++axes;
      }
      EXPECT_EQ(axes, c.width < 40 ? 0 : c.rolls.size()) << lines[i];
      ++barLines;
    }
    EXPECT_GE(barLines, 3u) << c.rolls[0];
  }
}

}  // namespace
}  // namespace dados::grafico
