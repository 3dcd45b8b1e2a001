/*
 * Checks line ends, column, clearing and bell against a stream held in memory.
 */
#include "console/stream_console.h"

#include <gtest/gtest.h>

namespace dados {
namespace {

TEST(StreamConsole, EveryLineEndBecomesCrLfAndResetsTheColumn) {
  StringOutputStream out;
  StreamConsole console(out);
  console.write("ab\rcd\nef");
  EXPECT_EQ(out.text(), "ab\r\ncd\r\nef");
  // Only "ef" follows the last line end.
  EXPECT_EQ(console.column(), 2);
}

TEST(StreamConsole, ColumnIsNotCutAtTheScreenWidth) {
  StringOutputStream out;
  StreamConsole console(out);
  // 85 is past the 80 columns of the zone rules, and the count does not wrap.
  console.write(std::string(85, 'x'));
  EXPECT_EQ(console.column(), 85);
}

TEST(StreamConsole, ClearScreenWritesNothingAndBeepIsOneBell) {
  StringOutputStream out;
  StreamConsole console(out);
  console.write("abc");
  console.clearScreen();
  EXPECT_EQ(console.column(), 0);
  console.beep();
  EXPECT_EQ(out.text(), "abc\a");
}

}  // namespace
}  // namespace dados
