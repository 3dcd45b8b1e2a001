#include "grafico/summary_text.h"

#include <gtest/gtest.h>

#include "grafico/roll_notation.h"

namespace dados::grafico {
namespace {

TEST(SummaryTextTest, ItemsOfARoll) {
  const Roll roll = *parseRoll("2d10-d6-11").roll;
  EXPECT_EQ(summaryItems(summarize(roll, distributionOf(roll))),
            (std::vector<std::string>{"media: -3.5", "desviación típica: 4.4064346888",
                                      "mínimo: -15", "máximo: 8", "mediana: -4", "percentil 5: -11",
                                      "percentil 95: 4"}));
}

TEST(SummaryTextTest, ItemsArePackedIntoLinesOfTheWidth) {
  const std::vector<std::string> items = {"media: 3", "mínimo: 2", "máximo: 4"};
  struct Case {
    int width;
    std::vector<std::string> lines;
  };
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
