/*
 * Checks the estimated widths by comparing texts with each other, so the class widths can be tuned
 * without rewriting most expectations. The cutting test then takes a long roll at several widths
 * and verifies that both remaining parts come from its ends, fit the room and could not be longer.
 */
#include "grafico/svg_text.h"

#include <gtest/gtest.h>

namespace dados::grafico {
namespace {

TEST(SvgTextTest, WidthsGrowWithTheLettersAndTheSize) {
  EXPECT_EQ(textWidth("", 12), 0);
  EXPECT_LT(textWidth("iiii", 12), textWidth("0000", 12));
  EXPECT_LT(textWidth("0000", 12), textWidth("MMMM", 12));
  EXPECT_DOUBLE_EQ(textWidth("10.5%", 24), 2 * textWidth("10.5%", 12));
  // A letter of several bytes is one letter.
  EXPECT_DOUBLE_EQ(textWidth("ó", 12), textWidth("o", 12));
  EXPECT_DOUBLE_EQ(textWidth("í", 12), textWidth("i", 12));
}

TEST(SvgTextTest, ATextIsCutInTheMiddleWithAnEllipsisToTheWidth) {
  EXPECT_EQ(cutToPixels("3d6", 100, 18), "3d6");
  const std::string ellipsis = "…";
  const std::string roll =
      "d2+d3+d4+d5+d6+d7+d8+d9+d10+d11+d12+d13+d14+d15+d16+d17+d18+d19 (línea 7)";
  for (const double width : {40.0, 100.0, 333.0}) {
    SCOPED_TRACE(width);
    const std::string cut = cutToPixels(roll, width, 18);
    // The roll has no ellipsis of its own, so the one found is the one inserted by the cut.
    const size_t mark = cut.find(ellipsis);
    ASSERT_NE(mark, std::string::npos);
    EXPECT_LE(textWidth(cut, 18), width);
    const std::string head = cut.substr(0, mark);
    const std::string tail = cut.substr(mark + ellipsis.size());
    EXPECT_TRUE(roll.starts_with(head));
    EXPECT_TRUE(roll.ends_with(tail));
    // About half the room each, and only as much is cut as needs to be.
    EXPECT_LE(textWidth(head, 18), width / 2);
    EXPECT_LE(textWidth(tail, 18), width - textWidth(head + ellipsis, 18));
    // Takes one more byte of the roll in front of the tail, which must already overflow the width.
    const std::string longer = head + ellipsis + roll.substr(roll.size() - tail.size() - 1);
    EXPECT_GT(textWidth(longer, 18), width);
  }
  EXPECT_TRUE(cutToPixels(roll, 333, 18).ends_with("d19 (línea 7)"));
  // Never inside a letter.
  EXPECT_EQ(cutToPixels("óóóóóóóóóó", 3 * textWidth("ó", 10) + textWidth("…", 10), 10), "ó…óó");
}

}  // namespace
}  // namespace dados::grafico
