#include "grafico/svg_chart.h"

#include <gtest/gtest.h>

#include "grafico/roll_notation.h"

namespace dados::grafico {
namespace {

std::string svgOf(std::string_view text, ChanceView view = ChanceView::kEach) {
  const Roll roll = *parseRoll(text).roll;
  const Distribution d = distributionOf(roll);
  return svgChart(rollText(roll), d, summarize(roll, d), view);
}

size_t occurrences(const std::string& text, std::string_view piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

TEST(SvgChartTest, OneBarPerTotalTheMeanAndTheSummary) {
  const std::string svg = svgOf("3d6");
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  EXPECT_EQ(occurrences(svg, "class=\"bar\""), 16u);
  EXPECT_NE(svg.find("<title>10: 12.5%</title>"), std::string::npos);
  EXPECT_NE(svg.find("<title>3: 0.463%</title>"), std::string::npos);
  EXPECT_NE(svg.find(">media 10.5</text>"), std::string::npos);
  EXPECT_NE(svg.find("desviación típica: 2.95803989155"), std::string::npos);
  EXPECT_NE(svg.find("<title>3d6 · % de cada total</title>"), std::string::npos);
  EXPECT_EQ(svg.find("fuera del gráfico"), std::string::npos);
  EXPECT_NE(svgOf("3d6", ChanceView::kAtLeast).find("<title>3: 100%</title>"), std::string::npos);
  const std::string atMost = svgOf("3d6", ChanceView::kAtMost);
  EXPECT_NE(atMost.find("<title>3d6 · % de ese total o menos</title>"), std::string::npos);
  EXPECT_NE(atMost.find("<title>3: 0.463%</title>"), std::string::npos);
  EXPECT_NE(atMost.find("<title>17: 99.54%</title>"), std::string::npos);
  EXPECT_NE(atMost.find("<title>18: 100%</title>"), std::string::npos);
}

TEST(SvgChartTest, ChancesReadAtAGlanceAndNeverAsCertainWhenTheyAreNot) {
  struct Case {
    std::string_view roll;
    ChanceView view;
    int64_t certain;  // the one total whose chance is 100%
  };
  const Case cases[] = {{"25d3", ChanceView::kAtLeast, 25},
                        {"64d2", ChanceView::kAtLeast, 64},
                        {"25d3", ChanceView::kAtMost, 75},
                        {"64d2", ChanceView::kAtMost, 128},
                        {"1000d6", ChanceView::kEach, 0}};
  for (const Case& c : cases) {
    const std::string svg = svgOf(c.roll, c.view);
    size_t tips = 0;
    for (size_t at = svg.find("<title>"); at != std::string::npos;
         at = svg.find("<title>", at + 1)) {
      const std::string tip = svg.substr(at + 7, svg.find("</title>", at) - at - 7);
      const size_t colon = tip.find(": ");
      if (colon == std::string::npos) continue;
      ++tips;
      const std::string percent = tip.substr(colon + 2);
      EXPECT_EQ(percent.find('e'), std::string::npos) << c.roll << " " << tip;
      EXPECT_NE(percent, "0%") << c.roll << " " << tip;
      if (percent == "100%") {
        EXPECT_EQ(std::stol(tip.substr(0, colon)), c.certain) << c.roll << " " << tip;
      }
    }
    EXPECT_GT(tips, 10u) << c.roll;
  }
  // The total next to a folded tail of 1000d6.
  EXPECT_NE(svgOf("1000d6").find("<title>3299: 0.0007211%</title>"), std::string::npos);
}

TEST(SvgChartTest, TailsUnderAHundredthOfAPercentAreLeftOutAndNamed) {
  const std::string svg = svgOf("1000d6");
  EXPECT_EQ(occurrences(svg, "class=\"bar\""), 3701u - 3299u + 1u);
  EXPECT_NE(
      svg.find("fuera del gráfico, por debajo del 0.01%: ≤ 3298 (0.0095%) y ≥ 3702 (0.0095%)"),
      std::string::npos);
}

TEST(SvgChartTest, NumbersAndTextsAreWrittenForXml) {
  // A 3d6 bar is 710 / 16 = 44.375 pixels wide, 80% of it drawn: the numbers have a point.
  EXPECT_NE(svgOf("3d6").find("width=\"35.5\""), std::string::npos);
  const Roll roll = *parseRoll("d2").roll;
  const Distribution d = distributionOf(roll);
  const std::string svg = svgChart("<a & \"b\">", d, summarize(roll, d), ChanceView::kEach);
  EXPECT_NE(svg.find("<title>&lt;a &amp; &quot;b&quot;&gt; · % de cada total</title>"),
            std::string::npos);
}

TEST(SvgChartTest, FilesAreNumberedWhenThereAreSeveral) {
  struct Case {
    std::string path;
    int number, count;
    std::string numbered;
  };
  const Case cases[] = {
      {"tirada.svg", 1, 1, "tirada.svg"},
      {"tirada.svg", 2, 3, "tirada-2.svg"},
      {"dir.v/tirada", 3, 3, "dir.v/tirada-3"},
      {".svg", 1, 2, "-1.svg"},
  };
  for (const Case& c : cases) EXPECT_EQ(numberedSvgPath(c.path, c.number, c.count), c.numbered);
}

}  // namespace
}  // namespace dados::grafico
