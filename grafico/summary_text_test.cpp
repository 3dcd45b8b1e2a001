/*
 * Checks the summary texts by taking rolls from notation through parsing, distribution and summary
 * to the finished strings, and the packing by giving it fixed items and widths on both sides of a
 * break.
 */
#include "grafico/summary_text.h"

#include <gtest/gtest.h>

#include "grafico/roll_notation.h"

namespace dados::grafico {
namespace {

TEST(SummaryTextTest, ItemsOfARoll) {
  const Roll roll = *parseRoll("2d10-d6-11").roll;
  // By hand: the mean is 11 - 3.5 - 11 = -3.5, the lowest total 2 - 6 - 11 = -15 and the highest
  // 20 - 1 - 11 = 8.
  EXPECT_EQ(summaryItems(summarize(roll, distributionOf(roll))),
            (std::vector<std::string>{"media: -3.5", "desviación típica: 4.4064346888",
                                      "mínimo: -15", "máximo: 8", "mediana: -4", "percentil 5: -11",
                                      "percentil 95: 4"}));
}

TEST(SummaryTextTest, ExplodingDiceLeaveAnEndOpenAndARestOut) {
  struct Case {
    std::string_view roll;
    std::string_view minimum;
    std::string_view maximum;
    std::optional<std::string> rest;
    std::optional<std::string> restPercent;
  };
  // A d6! passes 71 after twelve sixes: 6^-12 = 4.59394e-10.
  const Case cases[] = {
      {"d6!", "mínimo: 1", "máximo: sin límite", "resto sin contar, más de 71: 4.59394e-10",
       "resto sin contar, más de 71: 4.6e-08%"},
      {"2-d6!", "mínimo: sin límite", "máximo: 1", "resto sin contar, menos de -69: 4.59394e-10",
       "resto sin contar, menos de -69: 4.6e-08%"},
      {"4d6k3", "mínimo: 3", "máximo: 18", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const Roll roll = *parseRoll(c.roll).roll;
    const Distribution distribution = distributionOf(roll);
    const std::vector<std::string> items = summaryItems(summarize(roll, distribution));
    // The indices rest on the fixed order of summaryItems: 2 is the minimum and 3 the maximum.
    // Subtracting the exploding die turns the open end round, so 2-d6! has no minimum and its
    // bound is 2 - 71 = -69.
    EXPECT_EQ(items[2], c.minimum) << c.roll;
    EXPECT_EQ(items[3], c.maximum) << c.roll;
    EXPECT_EQ(restNote(distribution, 6, false), c.rest) << c.roll;
    EXPECT_EQ(restNote(distribution, 2, true), c.restPercent) << c.roll;
  }
}

TEST(SummaryTextTest, ItemsArePackedIntoLinesOfTheWidth) {
  const std::vector<std::string> items = {"media: 3", "mínimo: 2", "máximo: 4"};
  struct Case {
    int width;
    std::vector<std::string> lines;
  };
  // The items take 8, 9 and 9 columns and each separator 3: all three need 8 + 3 + 9 + 3 + 9 = 32,
  // the first two 20. Widths 31 and 19 are therefore one column short.
  const Case cases[] = {
      {32, {"media: 3 · mínimo: 2 · máximo: 4"}},  // exactly 32 columns
      {31, {"media: 3 · mínimo: 2", "máximo: 4"}},
      {20, {"media: 3 · mínimo: 2", "máximo: 4"}},
      {19, {"media: 3", "mínimo: 2", "máximo: 4"}},
      {5, {"media: 3", "mínimo: 2", "máximo: 4"}},  // each item on a line of its own
  };
  for (const Case& c : cases) EXPECT_EQ(packItems(items, " · ", c.width), c.lines) << c.width;
}

}  // namespace
}  // namespace dados::grafico
