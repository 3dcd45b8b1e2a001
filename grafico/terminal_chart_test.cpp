/*
 * Each test turns a roll written as text into chart lines by parsing it, counting its
 * distribution, summarizing it and calling terminalChart, as its callers must do in that order.
 * Small charts are compared line by line, bar columns included. For larger ones barRows reads the
 * label and percentage back from the printed rows, and these are checked for symmetry, digit count
 * or, through expectReadsAs, against exact fractions. Loops over widths, heights and views then
 * check what must hold whatever the size: lines that fit, figures left whole and at least three
 * bars.
 */
#include "grafico/terminal_chart.h"

#include <gtest/gtest.h>

#include <regex>

#include "grafico/roll_notation.h"

namespace dados::grafico {
namespace {

// The text must be a valid roll, since the parse result is dereferenced unchecked. The title is
// the roll written back by rollText, not the text given.
std::vector<std::string> chartOf(std::string_view text, const ChartFrame& frame) {
  const Roll roll = *parseRoll(text).roll;
  const Distribution distribution = distributionOf(roll);
  return terminalChart(rollText(roll), distribution, summarize(roll, distribution), frame);
}

// Works on whole pieces because "█" takes several bytes in UTF-8, which the fill constructor of
// std::string, made for one char, cannot repeat.
std::string repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// A bar's row (after the title, the lines that end with "%") cut into its label and its
// percentage, around the bar and its axis.
struct Row {
  // Without its left padding, but with any sign or range: "≤ 3281", "3282..3304".
  std::string label;
  // With its "%" and any "<" or ">" in front.
  std::string percent;
};
// Summary lines do not end with "%" and are passed over. A line that does but has another shape
// fails the test and is left out of the result, so row counts drop too.
std::vector<Row> barRows(const std::vector<std::string>& lines) {
  // The axis and bar are optional, as narrow charts drop them. The bar runs over everything but
  // digits, "<" and ">", so the percentage starts at the first of those. The axis is the UTF-8
  // one: ASCII charts do not match.
  static const std::regex kRow(
      R"(^ *((?:≤ |≥ )?-?[0-9]+(?:\.\.-?[0-9]+)?) (?:│[^0-9<>]*)?( *)([<>]?[0-9.]+%)$)");
  std::vector<Row> rows;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (!lines[i].ends_with("%")) continue;
    std::smatch match;
    if (!std::regex_match(lines[i], match, kRow)) {
      ADD_FAILURE() << "not a bar: " << lines[i];
      continue;
    }
    // Group 2 is only the padding before the percentage.
    rows.push_back({match[1], match[3]});
  }
  return rows;
}

ChartFrame utf8(int width, int height, ChanceView view = ChanceView::kEach) {
  return {width, height, Charset::kUtf8, view};
}

TEST(TerminalChartTest, TwoD2AsBytes) {
  // 40 columns: label 1, blank, axis, 31 bar columns, blank, "25.0%". A quarter is half the
  // highest bar: 124 eighths, 15 full columns and a half in UTF-8, 16 columns of "#" in ASCII.
  const std::vector<std::string> each = {
      "2d2 · % de cada total",
      "2 │" + repeat("█", 15) + "▌" + repeat(" ", 15) + " 25.0%",
      "3 │" + repeat("█", 31) + " 50.0%",
      "4 │" + repeat("█", 15) + "▌" + repeat(" ", 15) + " 25.0%",
      "media: 3",
      "desviación típica: 0.707106781187",
      "mínimo: 2 · máximo: 4 · mediana: 3",
      "percentil 5: 2 · percentil 95: 4",
  };
  // The summary takes four lines, so a height of 10 leaves 10 - 1 - 1 - 4 = 4 rows for bars,
  // enough for the three totals.
  EXPECT_EQ(chartOf("2d2", utf8(40, 10)), each);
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
  // The separator "; " is one column shorter than " · ", yet the first two items would still need
  // 8 + 2 + 33 = 43 columns, so the lines break at the same places.
  EXPECT_EQ(chartOf("2d2", {40, 10, Charset::kAscii, ChanceView::kEach}), ascii);
}

TEST(TerminalChartTest, OrMoreAndOrLessScaleToTheCertainBar) {
  // A certain chance is "100%", without decimals; 75% of 31 columns is 186 eighths.
  const std::vector<std::string> atLeast = chartOf("2d2", utf8(40, 10, ChanceView::kAtLeast));
  // Stops here on a wrong size, since the lines are indexed below.
  ASSERT_EQ(atLeast.size(), 8u);
  EXPECT_EQ(atLeast[0], "2d2 · % de ese total o más");
  EXPECT_EQ(atLeast[1], "2 │" + repeat("█", 31) + "  100%");
  EXPECT_EQ(atLeast[2], "3 │" + repeat("█", 23) + "▎" + repeat(" ", 7) + " 75.0%");
  // A quarter of 31 columns is 62 eighths: 7 full columns and six eighths.
  EXPECT_EQ(atLeast[3], "4 │" + repeat("█", 7) + "▊" + repeat(" ", 23) + " 25.0%");
  const std::vector<std::string> atMost = chartOf("2d2", utf8(40, 10, ChanceView::kAtMost));
  ASSERT_EQ(atMost.size(), 8u);
  EXPECT_EQ(atMost[0], "2d2 · % de ese total o menos");
  // 2d2 is symmetric, so "2 or less" has the chance of "4 or more": the same row once its one-byte
  // label is replaced.
  EXPECT_EQ(atMost[1], "2" + atLeast[3].substr(1));
  EXPECT_EQ(atMost[2], atLeast[2]);
  EXPECT_EQ(atMost[3], "4 │" + repeat("█", 31) + "  100%");
}

TEST(TerminalChartTest, LongRollsAreGroupedWithTheirTailsFolded) {
  const std::vector<std::string> lines = chartOf("1000d6", utf8(80, 25));
  // Title, 21 bars and two summary lines: the height less the prompt's line.
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[0], "1000d6 · % de cada total");
  EXPECT_EQ(lines[1].substr(0, lines[1].find(" │")), "    ≤ 3281");
  // 23 totals to a group: the 19 bars between the tails cover 3282 to 3718, 437 totals. The tails
  // mirror each other around the mean, as 3281 + 3719 = 7000.
  EXPECT_EQ(lines[2].substr(0, lines[2].find(" │")), "3282..3304");
  EXPECT_EQ(lines[21].substr(0, lines[21].find(" │")), "    ≥ 3719");
  EXPECT_EQ(lines[22],
            "media: 3500 · desviación típica: 54.0061724867 · mínimo: 1000 · máximo: 6000");
  EXPECT_EQ(lines[23], "mediana: 3500 · percentil 5: 3411 · percentil 95: 3589");
}

TEST(TerminalChartTest, SymmetricRollsReadTheSameFromBothEnds) {
  struct Case {
    std::string_view roll;
    int width, height;
  };
  // Fair dice added together give a symmetric distribution, so grouping must not favour either
  // end. 3d6 at 20x5 has no room left after the summary and still gets its three bars.
  const Case cases[] = {{"4d6", 80, 24},    {"2d12", 80, 25},     {"2d6", 40, 10}, {"3d6", 20, 5},
                        {"1000d6", 80, 25}, {"d20+d4+2", 80, 25}, {"4d10", 80, 25}};
  for (const Case& c : cases) {
    const std::vector<Row> rows = barRows(chartOf(c.roll, utf8(c.width, c.height)));
    ASSERT_GE(rows.size(), 3u) << c.roll;
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].percent, rows[rows.size() - 1 - i].percent)
          << c.roll << " at " << c.width << "x" << c.height << ", bar " << i;
    }
  }
}

TEST(TerminalChartTest, OneBarPerTotalWhenTheyFitAndNoTailOfExactlyAHundredthOfAPercent) {
  // 20d2: 21 totals, 21 rows for bars at 80x25.
  const std::vector<Row> coins = barRows(chartOf("20d2", utf8(80, 25)));
  ASSERT_EQ(coins.size(), 21u);
  for (size_t i = 0; i < coins.size(); ++i) EXPECT_EQ(coins[i].label, std::to_string(20 + i));
  // 4d10: 4 has 1 of the 10,000 outcomes, not less than 0.01%: no bar is a folded tail.
  const std::vector<Row> tens = barRows(chartOf("4d10", utf8(80, 25)));
  ASSERT_GE(tens.size(), 10u);
  // This searches for the single bytes of both signs, none of which can occur in a label of ASCII
  // digits and dots.
  for (const Row& row : tens) EXPECT_EQ(row.label.find_first_of("≤≥"), std::string::npos);
  EXPECT_EQ(tens.front().label, "4..5");
}

// The exact percentage `exact` reads as `text`: rounded to the text's decimals, or beyond the
// bound that a "<" or ">" text names.
void expectReadsAs(const std::string& text, const mpq_class& exact, const std::string& where) {
  // A failed ASSERT leaves only this function; the calling test goes on with its next row.
  ASSERT_TRUE(text.ends_with("%")) << where;
  const std::string number = text.substr(text[0] == '<' || text[0] == '>' ? 1 : 0);
  const std::string digits = number.substr(0, number.size() - 1);
  mpq_class shown(0);
  const size_t point = digits.find('.');
  const std::string whole = point == std::string::npos ? digits : digits.substr(0, point);
  const std::string decimals = point == std::string::npos ? "" : digits.substr(point + 1);
  mpz_class scale;
  // Ten to the number of decimals: 10000 for "0.0019", 1 for a text without a point.
  mpz_ui_pow_ui(scale.get_mpz_t(), 10, decimals.size());
  // "0.0019" becomes 00019 / 10000. The explicit base 10 matters: GMP's default would read the
  // leading zeros as octal.
  shown = mpq_class(mpz_class(whole + decimals, 10), scale);
  // GMP compares and computes correctly only with reduced fractions, and this constructor does not
  // reduce: "25.0" starts as 250/10.
  shown.canonicalize();
  if (text[0] == '<') {
    EXPECT_TRUE(exact > 0 && exact < shown) << where;
  } else if (text[0] == '>') {
    EXPECT_TRUE(exact > shown && exact < 100) << where;
  } else {
    // Within half a unit of the last digit; "0" and "100" only for the impossible and certain.
    const mpq_class error = abs(exact - shown) * 2 * scale;
    // The error counts in half units of the last digit, in exact fractions: 20 / 2^20 is about
    // 0.0019073%, so "0.0019%" gives about 0.15.
    EXPECT_LE(error, 1) << where << " exact " << exact.get_d();
    if (shown == 100 || shown == 0) {
      EXPECT_EQ(exact, shown) << where;
    }
  }
}

TEST(TerminalChartTest, EachBarOfOrMoreAndOrLessIsTheChanceOfItsOneTotal) {
  for (const std::string_view text : {"d20+d4+2", "1000d6", "25d3", "64d2", "2d10-d6-11"}) {
    const Roll roll = *parseRoll(text).roll;
    const Distribution d = distributionOf(roll);
    const std::vector<Count> atLeast = waysAtLeast(d);
    const std::vector<Count> atMost = waysAtMost(d);
    for (const ChanceView view : {ChanceView::kAtLeast, ChanceView::kAtMost}) {
      for (const auto& [width, height] : {std::pair{80, 25}, {40, 10}, {120, 40}}) {
        const std::vector<Row> rows = barRows(chartOf(text, utf8(width, height, view)));
        ASSERT_GE(rows.size(), 3u) << text;
        for (const Row& row : rows) {
          const std::string where = std::string(text) + " at " + std::to_string(width) + "x" +
                                    std::to_string(height) + ": " + row.label + " " + row.percent;
          const int64_t total = std::stol(row.label);  // one total, nothing else
          // std::stol stops at the first character that is not part of a number, so "3282..3304"
          // would pass as 3282; writing the total back exposes it.
          ASSERT_EQ(std::to_string(total), row.label) << where;
          // The lowest total may be negative: 2d10-d6-11 starts at 2 - 6 - 11 = -15, which has
          // index 0.
          const size_t k = static_cast<size_t>(total - d.lowest);
          const Count& ways = view == ChanceView::kAtLeast ? atLeast[k] : atMost[k];
          expectReadsAs(row.percent, percentOf(ways, d.outcomes), where);
        }
      }
    }
  }
}

TEST(TerminalChartTest, PercentagesAtAGlance) {
  // At most four significant digits, no exponent, never 0% or 100% for a chance that is
  // neither, whatever the roll and view; these two have groups whose chances differ only far
  // after the point.
  for (const std::string_view text :
       {"-d6+d100-7d6+37d3-27", "-d129+5d6+8d8+1", "1000d6", "8191d2", "20d2", "d8192"}) {
    const Roll roll = *parseRoll(text).roll;
    const Distribution d = distributionOf(roll);
    for (const ChanceView view : {ChanceView::kEach, ChanceView::kAtLeast, ChanceView::kAtMost}) {
      for (const int height : {25, 60, kUnlimitedHeight}) {
        // Only 20d2, with 21 totals, is short enough here to be charted at unlimited height.
        if (height == kUnlimitedHeight && d.ways.size() > 100) continue;
        for (const Row& row : barRows(chartOf(text, utf8(80, height, view)))) {
          const std::string where = std::string(text) + " " + row.label + " " + row.percent;
          // Drops the sign and the leading zeros, so that only significant digits are counted:
          // "<0.0001%" leaves "1%", "0.0019%" leaves "19%".
          const std::string digits = row.percent.substr(row.percent.find_first_not_of("<>0."));
          EXPECT_LE(std::count_if(digits.begin(), digits.end(), ::isdigit), 4) << where;
          EXPECT_NE(row.percent, "0%") << where;
          if (row.percent == "100%") {
            EXPECT_NE(view, ChanceView::kEach) << where;
            const int64_t total = std::stol(row.label);
            // A cumulative chance is certain at one end only: the lowest total for "or more", the
            // highest for "or less".
            EXPECT_EQ(total, view == ChanceView::kAtLeast ? d.lowest : summarize(roll, d).maximum)
                << where;
          }
        }
      }
    }
  }
  // The tiny chances of 20d2, one bar per total.
  const std::vector<Row> coins = barRows(chartOf("20d2", utf8(80, kUnlimitedHeight)));
  ASSERT_EQ(coins.size(), 21u);
  // 1 / 2^20 is about 0.000095%, below the bound shown.
  EXPECT_EQ(coins[0].percent, "<0.0001%");
  EXPECT_EQ(coins[1].percent, "0.0019%");  // 20 / 2^20
  EXPECT_EQ(coins[10].percent, "17.6%");
}

TEST(TerminalChartTest, ACutTitleKeepsWhatTheChartShows) {
  const std::vector<std::string> lines =
      chartOf("3d8-6d2-5d20+6d2-19", utf8(40, 10, ChanceView::kAtLeast));
  // The words after the roll take 23 columns, which leaves 17: 16 of the roll and "…".
  EXPECT_EQ(lines[0], "3d8-6d2-5d20+6d2… · % de ese total o más");
  EXPECT_EQ(chartOf("3d6", utf8(22, 10))[0], "3d6 · % de cada total");
  // 20 - 18 leaves two columns, the fewest for which a cut roll is kept; at 19 it goes, along with
  // the separator.
  EXPECT_EQ(chartOf("3d6", utf8(20, 10))[0], "3… · % de cada total");
  EXPECT_EQ(chartOf("3d6", utf8(19, 10))[0], "% de cada total");
  EXPECT_EQ(chartOf("3d6", utf8(12, 10, ChanceView::kAtMost))[0], "% de ese to…");
}

TEST(TerminalChartTest, NoLineWrapsBarsGiveWayFirst) {
  std::string list;
  // 127 different dice, for a title far wider than any of the widths.
  for (int faces = 2; faces <= 128; ++faces) list += "+d" + std::to_string(faces);
  for (const std::string_view roll :
       {std::string_view("3d6"), std::string_view("1000d6"), std::string_view("d8192"),
        std::string_view("2d10-d6-11"), std::string_view("8191d2"), std::string_view(list)}) {
    for (const ChanceView view : {ChanceView::kEach, ChanceView::kAtLeast, ChanceView::kAtMost}) {
      for (const int width : {80, 40, 30, 22, 20, 16, 12}) {
        for (const int height : {25, 10, 5}) {
          const std::vector<std::string> lines = chartOf(roll, utf8(width, height, view));
          const std::string where = std::string(roll.substr(0, 12)) + " " + std::to_string(width) +
                                    "x" + std::to_string(height) + " view " +
                                    std::to_string(static_cast<int>(view));
          // The summary takes what it needs; three bars at least.
          if (lines.size() > static_cast<size_t>(height - 1)) {
            // More lines than the height allows are accepted only when the bars are already down
            // to their minimum.
            EXPECT_EQ(barRows(lines).size(), 3u) << where;
          }
          for (const std::string& line : lines) {
            if (displayWidth(line) <= width) continue;
            // Only a bar's row too wide for even its label and percentage: without axis.
            EXPECT_EQ(line.find("│"), std::string::npos) << where << ": " << line;
            EXPECT_TRUE(std::regex_match(line, std::regex(R"( *\S+(?: \S+)? +[<>]?[0-9.]+%)")))
                << where << ": " << line;
          }
          // No figure is cut, as long as the summary's longest (14 columns) fits: only a name.
          if (width < 14) continue;
          // Starts after the title, where a cut roll may well end in a digit, as in "3…".
          for (size_t i = 1; i < lines.size(); ++i) {
            const size_t cut = lines[i].rfind("…");
            EXPECT_TRUE(cut == std::string::npos || !std::isdigit(lines[i][cut - 1]))
                << where << ": " << lines[i];
          }
        }
      }
    }
  }
}

TEST(TerminalChartTest, ASummaryItemTooWideGoesOnTwoLines) {
  // The summary alone needs eight lines here, more than the height of 5, and is printed whole
  // after the bars. The deviation is split after its colon and loses the blank.
  const std::vector<std::string> lines = chartOf("3d6", utf8(20, 5));
  const std::vector<std::string> summary(lines.end() - 8, lines.end());
  EXPECT_EQ(summary, (std::vector<std::string>{"media: 10.5", "desviación típica:", "2.95803989155",
                                               "mínimo: 3", "máximo: 18", "mediana: 10",
                                               "percentil 5: 6", "percentil 95: 15"}));
}

TEST(TerminalChartTest, AnUnlimitedHeightGivesOneBarPerTotal) {
  const std::vector<std::string> lines = chartOf("1000d6", utf8(80, kUnlimitedHeight));
  // From 1000 to 6000, both included.
  EXPECT_EQ(barRows(lines).size(), 5001u);
  EXPECT_EQ(lines[1].substr(0, lines[1].find(" │")), "1000");
}

}  // namespace
}  // namespace dados::grafico
