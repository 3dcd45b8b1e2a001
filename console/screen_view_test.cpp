/*
 * Checks the view chosen for a range of window sizes and cursor positions, and the row conversions
 * in both directions. The expected numbers come from setting only the cursor and, where wanted,
 * one character on row 25 of a fresh model.
 */
#include "console/screen_view.h"

#include <gtest/gtest.h>

namespace dados {
namespace {

struct ViewCase {
  const char* what;
  WindowSize window;
  int cursorRow;
  int cursorColumn;
  // Whether row 25 holds text; that alone makes viewFor set a row aside, and only in a window of 2
  // to 24 rows.
  bool keyLine;
  // Expected:
  int firstRow;
  int bodyRows;
  int keyLineRow;
  int firstColumn;
  int width;
};

// In a short window the first row is the cursor's row less the body rows plus 1, but at least 1:
// row 21 with 20 rows gives 2. Columns work alike: 60 - 40 + 1 = 21, and a cursor at 81 counts as
// 80, giving 41.
const ViewCase kViewCases[] = {
    {"80x25 shows all", {25, 80}, 24, 15, false, 1, 25, -1, 1, 80},
    {"a larger window too", {40, 100}, 24, 15, true, 1, 25, -1, 1, 80},
    {"80x24 with the dialogue at the bottom", {24, 80}, 24, 15, false, 1, 24, -1, 1, 80},
    {"80x24 and the key line", {24, 80}, 24, 15, true, 2, 23, 23, 1, 80},
    {"80x20 at the bottom", {20, 80}, 24, 15, false, 5, 20, -1, 1, 80},
    {"80x20 near the top", {20, 80}, 3, 1, false, 1, 20, -1, 1, 80},
    {"80x20 just past the window", {20, 80}, 21, 1, false, 2, 20, -1, 1, 80},
    {"80x20 and the key line", {20, 80}, 24, 15, true, 6, 19, 19, 1, 80},
    {"40x10 at the bottom, cursor in view", {10, 40}, 24, 17, false, 15, 10, -1, 1, 40},
    {"40 columns, cursor in column 60", {10, 40}, 24, 60, false, 15, 10, -1, 21, 40},
    {"40 columns, cursor past the margin", {10, 40}, 24, 81, false, 15, 10, -1, 41, 40},
    {"one row: no room for the key line", {1, 80}, 24, 1, true, 24, 1, -1, 1, 80},
    {"no size at all counts as one cell", {0, 0}, 1, 1, false, 1, 1, -1, 1, 1},
};

TEST(ScreenView, FollowsTheCursorInWindowsSmallerThanTheScreen) {
  for (const ViewCase& c : kViewCases) {
    ScreenModel model;
    model.setCursor(c.cursorRow, c.cursorColumn);
    if (c.keyLine) model.putAt(kScreenRows, 1, '1');
    const ScreenView view = viewFor(c.window, model);
    EXPECT_EQ(view.firstRow, c.firstRow) << c.what;
    EXPECT_EQ(view.bodyRows, c.bodyRows) << c.what;
    EXPECT_EQ(view.keyLineRow, c.keyLineRow) << c.what;
    EXPECT_EQ(view.firstColumn, c.firstColumn) << c.what;
    EXPECT_EQ(view.width, c.width) << c.what;
  }
}

TEST(ScreenView, MapsRowsBothWays) {
  ScreenModel model;
  model.setCursor(24, 1);
  model.putAt(kScreenRows, 1, '1');
  // One of the ten window rows goes to the key line, leaving nine for the body: 24 - 9 + 1 = 16.
  const ScreenView view = viewFor(WindowSize{10, 80}, model);  // rows 16..24, then row 25
  EXPECT_EQ(view.screenRowAt(0), 16);
  EXPECT_EQ(view.screenRowAt(8), 24);
  EXPECT_EQ(view.screenRowAt(9), 25);
  // Window rows count from 0, so 10 is the first one below the window.
  EXPECT_EQ(view.screenRowAt(10), 0);
  EXPECT_EQ(view.windowRowOf(16), 0);
  EXPECT_EQ(view.windowRowOf(25), 9);
  EXPECT_EQ(view.windowRowOf(15), -1);
}

}  // namespace
}  // namespace dados
