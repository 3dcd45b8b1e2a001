/*
 * Works out which part of the screen fits a window and converts rows between the two, following
 * the cursor when the window is too small.
 */
#include "console/screen_view.h"

#include <algorithm>

namespace dados {

int ScreenView::screenRowAt(int windowRow) const {
  if (windowRow == keyLineRow) return kScreenRows;
  if (windowRow < 0 || windowRow >= bodyRows) return 0;
  return firstRow + windowRow;
}

int ScreenView::windowRowOf(int screenRow) const {
  // Without a separate key line, row 25 goes through the ordinary body calculation, as in a
  // full-size window.
  if (screenRow == kScreenRows && keyLineRow >= 0) return keyLineRow;
  const int windowRow = screenRow - firstRow;
  return windowRow >= 0 && windowRow < bodyRows ? windowRow : -1;
}

ScreenView viewFor(WindowSize window, const ScreenModel& model) {
  const int rows = std::max(window.height, 1);
  const int columns = std::max(window.width, 1);
  ScreenView view;
  if (rows < kScreenRows) {
    const bool keyLine = rows > 1 && !model.trimmedRow(kScreenRows).empty();
    view.bodyRows = keyLine ? rows - 1 : rows;
    view.keyLineRow = keyLine ? rows - 1 : -1;
    const int cursorRow = std::min(model.cursorRow(), kScrollRows);
    // Puts the cursor on the last body row where possible. With 19 body rows and the cursor on row
    // 24, firstRow is 24 - 19 + 1 = 6.
    view.firstRow = std::clamp(cursorRow - view.bodyRows + 1, 1, kScreenRows - view.bodyRows);
  }
  if (columns < kScreenColumns) {
    // A cursor left past the margin shows in the last column.
    const int cursorColumn = std::min(model.cursorColumn(), kScreenColumns);
    view.width = columns;
    view.firstColumn = std::max(cursorColumn - columns + 1, 1);
  }
  return view;
}

}  // namespace dados
