/*
 * Pins down the cursor rules of the screen model: the delayed line break after column 80,
 * scrolling at row 24, and row 25 staying out of both scrolling and clearing.
 */
#include "console/screen_model.h"

#include <gtest/gtest.h>

#include <string>

namespace dados {
namespace {

void writeText(ScreenModel& screen, std::string_view text) {
  for (char c : text) screen.writeConsoleChar(static_cast<uint8_t>(c));
}

TEST(ScreenModel, GlyphInColumn80LeavesTheCursorPastTheMargin) {
  ScreenModel screen;
  writeText(screen, std::string(80, 'x'));
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 81);
  // The next glyph breaks the line first.
  writeText(screen, "y");
  EXPECT_EQ(screen.trimmedRow(2), "y");
  EXPECT_EQ(screen.cursorColumn(), 2);
}

TEST(ScreenModel, LineEndPastTheMarginMovesDownOnlyOnce) {
  ScreenModel screen;
  // The 80 glyphs leave a break pending at column 81; the line end takes its place instead of
  // adding to it, so the cursor is on row 2, not row 3.
  writeText(screen, std::string(80, 'x') + "\r");
  EXPECT_EQ(screen.cursorRow(), 2);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(ScreenModel, Row24ScrollsTheAreaAndRow25IsKept) {
  ScreenModel screen;
  screen.putAt(25, 1, 'K');
  // The first 23 line ends walk the cursor from row 1 to row 24, and the 24th is the only one that
  // scrolls.
  for (int i = 1; i <= 24; ++i) writeText(screen, "line" + std::to_string(i) + "\n");
  // Rows 1..24 moved up once: line1 is gone, row 24 is blank, the cursor stays on row 24.
  EXPECT_EQ(screen.trimmedRow(1), "line2");
  EXPECT_EQ(screen.trimmedRow(23), "line24");
  EXPECT_EQ(screen.trimmedRow(24), "");
  EXPECT_EQ(screen.trimmedRow(25), "K");
  EXPECT_EQ(screen.cursorRow(), 24);
}

TEST(ScreenModel, ClearBlanksRows1To24AndHomesTheCursor) {
  ScreenModel screen;
  writeText(screen, "abc\ndef");
  screen.putAt(25, 3, 'z');
  screen.clearScrollArea();
  EXPECT_EQ(screen.trimmedRow(1), "");
  EXPECT_EQ(screen.trimmedRow(2), "");
  EXPECT_EQ(screen.trimmedRow(25), "  z");
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

}  // namespace
}  // namespace dados
