#include "grafico/svg_chart.h"

#include <gtest/gtest.h>

#include "grafico/roll_notation.h"

namespace dados::grafico {
namespace {

std::string svgOf(std::string_view text, bool atLeast = false) {
  const Roll roll = *parseRoll(text).roll;
  const Distribution d = distributionOf(roll);
  return svgChart(rollText(roll), d, summarize(roll, d), atLeast);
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
  EXPECT_NE(svg.find("<title>3: 0.462963%</title>"), std::string::npos);
  EXPECT_NE(svg.find(">media 10.5</text>"), std::string::npos);
  EXPECT_NE(svg.find("desviación típica: 2.95803989155"), std::string::npos);
  EXPECT_NE(svg.find("<title>3d6 · % de cada total</title>"), std::string::npos);
  EXPECT_EQ(svg.find("fuera del gráfico"), std::string::npos);
  EXPECT_NE(svgOf("3d6", true).find("<title>3: 100%</title>"), std::string::npos);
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
  const std::string svg = svgChart("<a & \"b\">", d, summarize(roll, d), false);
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
      {"dir.v/tirada.svg", 3, 3, "dir.v/tirada-3.svg"},
      {".svg", 1, 2, "-1.svg"},
  };
  for (const Case& c : cases) EXPECT_EQ(numberedSvgPath(c.path, c.number, c.count), c.numbered);
}

}  // namespace
}  // namespace dados::grafico
