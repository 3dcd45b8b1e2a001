/*
 * Draws rolls as SVG and checks the picture by searching its text, without an XML parser. One
 * helper goes from notation to the document; the others pick out elements by class and read their
 * content, attributes or tooltip, which the tests compare with chances and positions worked out by
 * hand. This relies on each element looked up standing on one line and on svgChart's order of
 * drawing, as several checks pick elements by index. In SVG y grows downwards, so a smaller y is
 * higher up.
 */
#include "grafico/svg_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "grafico/roll_notation.h"
#include "grafico/svg_text.h"
#include "grafico/texts.h"

namespace dados::grafico {
namespace {

// The notation has to parse, as the result is dereferenced at once. The title is written back from
// the parsed roll, not copied from `text`.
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

// The elements of class `name`, each from its "<" to the end of its line.
std::vector<std::string> elementsOf(const std::string& svg, std::string_view name) {
  std::vector<std::string> elements;
  const std::string mark = "class=\"" + std::string(name) + "\"";
  for (size_t at = svg.find(mark); at != std::string::npos; at = svg.find(mark, at + 1)) {
    // The mark lies inside the tag, and XML allows no raw "<" in an attribute value, so the
    // nearest "<" before it opens the same element.
    const size_t start = svg.rfind('<', at);
    elements.push_back(svg.substr(start, svg.find('\n', at) - start));
  }
  return elements;
}

// The text between the first ">" and the next "<", with entities left as written. A bar gives an
// empty string, because its tooltip element follows its tag directly; barPercent reads that
// instead.
std::string contentOf(const std::string& element) {
  const size_t start = element.find('>') + 1;
  return element.substr(start, element.find('<', start) - start);
}

double attributeOf(const std::string& element, std::string_view name) {
  // Appended piece by piece: GCC 12 at -O3 takes `" " + std::string(name)` for an overlapping
  // copy (-Wrestrict), which fails the Release build of the tests.
  std::string mark = " ";
  // The leading space and the `="` make the whole name match: asking for "y" finds ` y="` but
  // neither ` y1="` nor the end of a longer name.
  mark.append(name).append("=\"");
  const size_t at = element.find(mark);
  EXPECT_NE(at, std::string::npos) << name << " in " << element;
  return std::stod(element.substr(at + mark.size()));
}

// The percentage a bar stands for, from its tooltip "total: value%".
// The chance in a bar's tooltip; for a bound ("<0.0001%", ">99.99%") the bound.
double barPercent(const std::string& bar) {
  // The 2 skips the colon and the space after it, so "<title>10: 12.5%</title>" leaves a text that
  // starts with "12.5%"; stod then stops at the percent sign.
  std::string value = bar.substr(bar.find(':', bar.find("<title>")) + 2);
  // stod throws on a text that starts with a comparison sign, so the sign goes first, whether it
  // is written as an entity or raw.
  for (const std::string_view bound : {"&lt;", "&gt;", ">"}) {
    if (value.starts_with(bound)) value.erase(0, bound.size());
  }
  return std::stod(value);
}

TEST(SvgChartTest, OneBarPerTotalTheMeanAndTheSummary) {
  const std::string svg = svgOf("3d6");
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  // Totals 3 to 18 make 16 bars. Of the 216 outcomes 27 give 10, which is 12.5%, and one gives 3,
  // which is 0.463%.
  EXPECT_EQ(occurrences(svg, "class=\"bar\""), 16u);
  EXPECT_NE(svg.find("<title>10: 12.5%</title>"), std::string::npos);
  EXPECT_NE(svg.find("<title>3: 0.463%</title>"), std::string::npos);
  EXPECT_NE(svg.find(">media 10.5</text>"), std::string::npos);
  EXPECT_NE(svg.find("desviación típica: 2.95803989155"), std::string::npos);
  EXPECT_NE(svg.find("<title>3d6 · % de cada total</title>"), std::string::npos);
  // Even the rarest total, at 0.463%, is far above the 0.01% under which tails are left out, so
  // there is no note.
  EXPECT_EQ(svg.find("fuera del gráfico"), std::string::npos);
  EXPECT_NE(svgOf("3d6", ChanceView::kAtLeast).find("<title>3: 100%</title>"), std::string::npos);
  const std::string atMost = svgOf("3d6", ChanceView::kAtMost);
  EXPECT_NE(atMost.find("<title>3d6 · % de ese total o menos</title>"), std::string::npos);
  EXPECT_NE(atMost.find("<title>3: 0.463%</title>"), std::string::npos);
  // 215 of the 216 outcomes are 17 or less: 99.537%, shown as 99.54%.
  EXPECT_NE(atMost.find("<title>17: 99.54%</title>"), std::string::npos);
  EXPECT_NE(atMost.find("<title>18: 100%</title>"), std::string::npos);
}

TEST(SvgChartTest, ChancesReadAtAGlanceAndNeverAsCertainWhenTheyAreNot) {
  struct Case {
    std::string_view roll;
    ChanceView view;
    int64_t certain;  // the one total whose chance is 100%
  };
  // The certain total is the lowest for "or more" (25 dice showing 1 give 25) and the highest for
  // "or less" (25 · 3 = 75). For 1000d6 it is 0, which no bar has, so a tooltip of 100% would
  // fail.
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
      // 7 is the length of "<title>", taken off both the start and the length of the piece.
      const std::string tip = svg.substr(at + 7, svg.find("</title>", at) - at - 7);
      const size_t colon = tip.find(": ");
      // The picture's own title has no ": " and is passed over; only the bars' tooltips are
      // checked.
      if (colon == std::string::npos) continue;
      ++tips;
      const std::string percent = tip.substr(colon + 2);
      EXPECT_EQ(percent.find('e'), std::string::npos) << c.roll << " " << tip;
      EXPECT_NE(percent, "0%") << c.roll << " " << tip;
      if (percent == "100%") {
        EXPECT_EQ(std::stol(tip.substr(0, colon)), c.certain) << c.roll << " " << tip;
      }
    }
    // Without this, a chart with no tooltips found would pass, since the checks above would never
    // run.
    EXPECT_GT(tips, 10u) << c.roll;
  }
  // The total next to a folded tail of 1000d6.
  EXPECT_NE(svgOf("1000d6").find("<title>3299: 0.0007211%</title>"), std::string::npos);
}

TEST(SvgChartTest, TailsUnderAHundredthOfAPercentAreLeftOutAndNamed) {
  const std::string svg = svgOf("1000d6");
  // The bars run from 3299 to 3701, both included. The totals named at the ends, 3298 and 3702,
  // lie 202 either side of the mean of 3500, hence the equal chances.
  EXPECT_EQ(occurrences(svg, "class=\"bar\""), 3701u - 3299u + 1u);
  EXPECT_NE(
      svg.find("fuera del gráfico, por debajo del 0.01%: ≤ 3298 (0.0095%) y ≥ 3702 (0.0095%)"),
      std::string::npos);
}

TEST(SvgChartTest, NumbersAndTextsAreWrittenForXml) {
  // A 3d6 bar is 710 / 16 = 44.375 pixels wide, 80% of it drawn: the numbers have a point.
  EXPECT_NE(svgOf("3d6").find("width=\"35.5\""), std::string::npos);
  // svgChart is called directly because svgOf takes its title from a roll, and this title needs
  // characters that XML has to escape.
  const Roll roll = *parseRoll("d2").roll;
  const Distribution d = distributionOf(roll);
  const std::string svg = svgChart("<a & \"b\">", d, summarize(roll, d), ChanceView::kEach);
  EXPECT_NE(svg.find("<title>&lt;a &amp; &quot;b&quot;&gt; · % de cada total</title>"),
            std::string::npos);
}

TEST(SvgChartTest, TheYAxisEndsAtALabelledTickOverTheTallestBarWithLabelsThatDiffer) {
  struct Case {
    std::string roll;
    ChanceView view;
  };
  constexpr ChanceView kEach = ChanceView::kEach;
  std::vector<Case> cases = {{"3d6", kEach},
                             {"d8192", kEach},
                             {"2d4096", kEach},
                             {"d20+d4+2", kEach},
                             {"1000d6", kEach},
                             {"3d6", ChanceView::kAtLeast},
                             {"d2", kEach},
                             {"8191d2", kEach},
                             {"d6-d6", ChanceView::kAtLeast},
                             {"d6-d6", ChanceView::kAtMost},
                             {"d100+d100", kEach}};
  // And the common dice, whose tallest bars fall at every place between two ticks.
  for (int count = 1; count <= 5; ++count) {
    for (const int faces : {2, 3, 4, 6, 8, 10, 12, 20, 100}) {
      for (const ChanceView view : {kEach, ChanceView::kAtLeast, ChanceView::kAtMost}) {
        cases.push_back({std::to_string(count) + "d" + std::to_string(faces), view});
      }
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll + std::string(texts::chartKind(c.view)));
    const std::string svg = svgOf(c.roll, c.view);
    const std::vector<std::string> ticks = elementsOf(svg, "y-tick");
    ASSERT_GE(ticks.size(), 2u);
    std::set<std::string> labels;
    for (const std::string& tick : ticks) labels.insert(contentOf(tick));
    // The set drops repeated labels, so equal sizes mean that no two ticks were rounded to the
    // same text.
    EXPECT_EQ(labels.size(), ticks.size());
    // The last label is the top of the plot, where the y axis begins, and no bar is higher.
    const std::vector<std::string> axes = elementsOf(svg, "axis");
    // svgChart draws the x axis first and then the y axis from the plot's top down, so axes[0]
    // gives the baseline and the "y1" of axes[1] the top of the plot.
    ASSERT_EQ(axes.size(), 2u);
    const double plotTop = attributeOf(axes[1], "y1");
    const std::string& last = ticks.back();
    // Labels sit a fixed distance below their ticks. Comparing the distance between the last and
    // the first label with the plot's height cancels that offset.
    EXPECT_DOUBLE_EQ(attributeOf(last, "y") - attributeOf(ticks.front(), "y"),
                     plotTop - attributeOf(axes[0], "y1"));
    double tallest = 0;
    // Starts at the baseline, the lowest place a bar's top can have, and moves up by taking the
    // smaller y.
    double highestTop = attributeOf(axes[0], "y1");
    for (const std::string& bar : elementsOf(svg, "bar")) {
      tallest = std::max(tallest, barPercent(bar));
      highestTop = std::min(highestTop, attributeOf(bar, "y"));
    }
    EXPECT_GE(std::stod(contentOf(last)), tallest);
    EXPECT_LE(std::stod(contentOf(last)), 100);  // a chance never passes 100%
    EXPECT_GE(highestTop, plotTop);
    // A light line across the plot at every tick but 0.
    const std::vector<std::string> grid = elementsOf(svg, "grid");
    ASSERT_EQ(grid.size(), ticks.size() - 1);
    // Grid lines are drawn from the lowest tick up, so the last one belongs to the top label.
    EXPECT_DOUBLE_EQ(attributeOf(grid.back(), "y1"), plotTop);
    EXPECT_NE(grid.back().find("stroke=\"#dddddd\""), std::string::npos);
  }
  std::vector<std::string> labels;
  for (const std::string& tick : elementsOf(svgOf("3d6"), "y-tick"))
    labels.push_back(contentOf(tick));
  // The tallest bar is 12.5%: with steps of 2% the axis needs seven, as 12% would fall short.
  EXPECT_EQ(labels, (std::vector<std::string>{"0%", "2%", "4%", "6%", "8%", "10%", "12%", "14%"}));
  labels.clear();
  for (const std::string& tick : elementsOf(svgOf("d8192"), "y-tick")) {
    labels.push_back(contentOf(tick));
  }
  // Each bar is 1/8192, about 0.0122%, so the axis ends at 0.014%. "0.010%" keeps its last zero to
  // match the decimals of its neighbours.
  EXPECT_EQ(labels, (std::vector<std::string>{"0%", "0.002%", "0.004%", "0.006%", "0.008%",
                                              "0.010%", "0.012%", "0.014%"}));
}

TEST(SvgChartTest, FewBarsCarryTheirValues) {
  // Across the bar, above it, when every value fits its bar's slot.
  const std::vector<std::string> values = elementsOf(svgOf("3d6"), "value");
  // Value k belongs to total 3 + k, so values 7 and 8 are those of the two likeliest totals, 10
  // and 11.
  ASSERT_EQ(values.size(), 16u);
  EXPECT_EQ(contentOf(values[0]), "0.463%");
  EXPECT_EQ(contentOf(values[7]), "12.5%");
  EXPECT_EQ(contentOf(values[8]), "12.5%");
  const std::vector<std::string> bars = elementsOf(svgOf("3d6"), "bar");
  for (size_t k = 0; k < values.size(); ++k) {
    EXPECT_EQ(values[k].find("rotate"), std::string::npos);
    EXPECT_LT(attributeOf(values[k], "y"), attributeOf(bars[k], "y"));
  }
  // Over bars of 100% too, under the mean's name, though the axis stops at 100%.
  const std::string atLeast = svgOf("3d6", ChanceView::kAtLeast);
  const std::vector<std::string> over = elementsOf(atLeast, "value");
  const std::vector<std::string> overBars = elementsOf(atLeast, "bar");
  ASSERT_EQ(over.size(), 16u);
  EXPECT_EQ(contentOf(over[0]), "100%");
  constexpr double kValueFontSize = 10;
  // The class "mean" is on two elements, the dashed line first and its label second; the label is
  // the one with a "y".
  const double meanLabel = attributeOf(elementsOf(atLeast, "mean")[1], "y");
  for (size_t k = 0; k < over.size(); ++k) {
    EXPECT_EQ(over[k].find("rotate"), std::string::npos);
    EXPECT_LT(attributeOf(over[k], "y"), attributeOf(overBars[k], "y"));
    // A text's y is its baseline, so taking off the font size gives its top. Here the plot starts
    // 13 pixels lower, at 85: the value over the 100% bar has its baseline at 82 and its top at
    // 72, under the mean's label at 66. The size of 10 has to match the font size svgChart uses
    // for values.
    EXPECT_GT(attributeOf(over[k], "y") - kValueFontSize, meanLabel);
  }
  // Along the bar when they do not fit across: inside a long bar, over a short one.
  const std::vector<std::string> along = elementsOf(svgOf("d20+d4+2"), "value");
  // The totals run from 4 to 26, so a slot is 710 / 23, about 30.9 pixels. One value too wide for
  // that turns all of them.
  ASSERT_EQ(along.size(), 23u);
  EXPECT_EQ(contentOf(along[0]), "1.25%");
  for (const std::string& value : along) EXPECT_NE(value.find("rotate(-90"), std::string::npos);
  // Index 10 is total 14, at 4/80 = 5% among the tallest bars, so its value is written inside in
  // white.
  EXPECT_NE(along[10].find("fill=\"white\""), std::string::npos);
  const std::vector<std::string> upright = elementsOf(svgOf("25d3", ChanceView::kAtLeast), "value");
  ASSERT_FALSE(upright.empty());
  // 25d3 has 51 totals, more than the limit of 40, and carries values only because its rare end is
  // left out. The last bar kept is too short to hold its value, which therefore stands above it
  // without the white fill.
  EXPECT_EQ(upright.back().find("fill=\"white\""), std::string::npos);
  // Many bars carry none.
  EXPECT_EQ(elementsOf(svgOf("d40"), "value").size(), 40u);
  // 40 bars are the most that carry values, so d40 and d41 lie on the two sides of the limit.
  EXPECT_TRUE(elementsOf(svgOf("d41"), "value").empty());
  EXPECT_TRUE(elementsOf(svgOf("1000d6"), "value").empty());
}

TEST(SvgChartTest, ALongTitleIsCutToThePictureAndKeepsTheKindOfChart) {
  std::string roll = "d2";
  for (int faces = 3; faces <= 128; ++faces) roll += "+d" + std::to_string(faces);
  for (const ChanceView view : {ChanceView::kEach, ChanceView::kAtLeast, ChanceView::kAtMost}) {
    const std::string svg = svgOf(roll, view);
    const std::string kind(texts::chartKind(view));
    const std::vector<std::string> titles = elementsOf(svg, "title");
    ASSERT_EQ(titles.size(), 1u);
    const std::string shown = contentOf(titles[0]);
    EXPECT_TRUE(shown.starts_with("d2+d3+d4+")) << shown;
    // The cut falls inside the roll: both its beginning and its last dice survive, and the kind is
    // added after cutting, so it stays whole.
    EXPECT_TRUE(shown.ends_with("+d127+d128" + kind)) << shown;
    EXPECT_NE(shown.find("…"), std::string::npos) << shown;
    // Measured at the font size the element itself declares, against the picture's width of 800
    // less a margin of 10 on each side.
    EXPECT_LE(textWidth(shown, attributeOf(titles[0], "font-size")), 800 - 2 * 10);
    // The document's title element still holds the whole roll; only the drawn heading is cut.
    EXPECT_NE(svg.find("<title>" + roll + kind + "</title>"), std::string::npos);
  }
  EXPECT_EQ(contentOf(elementsOf(svgOf("3d6"), "title")[0]), "3d6 · % de cada total");
  // A block's title keeps its line.
  const Roll long_ = *parseRoll(roll).roll;
  const Distribution d = distributionOf(long_);
  const std::string block =
      svgChart(roll + " (línea 7)", d, summarize(long_, d), ChanceView::kEach);
  EXPECT_TRUE(
      contentOf(elementsOf(block, "title")[0]).ends_with("+d128 (línea 7) · % de cada total"));
}

TEST(SvgChartTest, TheSummaryTakesOneLineWhereItFits) {
  const std::vector<std::string> short_ = elementsOf(svgOf("3d6"), "summary");
  ASSERT_EQ(short_.size(), 1u);
  EXPECT_EQ(contentOf(short_[0]),
            "media: 10.5 · desviación típica: 2.95803989155 · mínimo: 3 · máximo: 18 · "
            "mediana: 10 · percentil 5: 6 · percentil 95: 15");
  const std::vector<std::string> long_ = elementsOf(svgOf("d8192"), "summary");
  ASSERT_EQ(long_.size(), 2u);
  for (const std::string& line : long_) EXPECT_LE(textWidth(contentOf(line), 12), 800 - 2 * 10);
  // The greedy packing fills the first line and leaves the last item alone on the second. The
  // figure is the first total to reach 95%: 0.95 · 8192 = 7782.4, so 7783.
  EXPECT_EQ(contentOf(long_[1]), "percentil 95: 7783");
}

TEST(SvgChartTest, FilesAreNumberedWhenThereAreSeveral) {
  struct Case {
    std::string path;
    int number, count;
    std::string numbered;
  };
  // A count of 1 leaves the name alone. Otherwise the number goes before the last four characters,
  // so the dot in "dir.v" plays no part and a bare ".svg" becomes "-1.svg".
  const Case cases[] = {
      {"tirada.svg", 1, 1, "tirada.svg"},
      {"tirada.svg", 2, 3, "tirada-2.svg"},
      {"dir.v/tirada.svg", 3, 3, "dir.v/tirada-3.svg"},
      {".svg", 1, 2, "-1.svg"},
  };
  for (const Case& c : cases) EXPECT_EQ(numberedSvgPath(c.path, c.number, c.count), c.numbered);
}

TEST(SvgChartTest, ExplodingDiceNameTheirRestAndThePictureGrowsToHoldIt) {
  // 3d6!+1 passes 95 with a chance of 4.5e-10; its summary and that note take three lines.
  const std::string exploding = svgOf("3d6!+1");
  const std::vector<std::string> summary = elementsOf(exploding, "summary");
  ASSERT_EQ(summary.size(), 3u);
  // The ">" and "<" around the text show that the note is the whole content of its line, and index
  // 0 that it comes before the summary items.
  EXPECT_NE(summary[0].find(">resto sin contar, más de 95: 4.5e-08%<"), std::string::npos)
      << summary[0];
  EXPECT_NE(summary[1].find("máximo: sin límite"), std::string::npos) << summary[1];
  // The bottom margin has room for two summary lines; the third adds one line height of 16, and
  // 480 + 16 = 496. The viewBox has to grow with the height, or the picture would be scaled
  // instead of extended.
  EXPECT_NE(exploding.find("height=\"496\" viewBox=\"0 0 800 496\""), std::string::npos);
  EXPECT_NE(svgOf("3d6").find("height=\"480\" viewBox=\"0 0 800 480\""), std::string::npos);
}

}  // namespace
}  // namespace dados::grafico
