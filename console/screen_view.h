// Which part of the 80x25 screen a terminal window of any size shows.
//
// A window of at least 25 rows and 80 columns shows the whole screen at its top-left. A smaller
// one shows the part that holds the cursor, so that the question being answered, the answer being
// typed and the rows just above them stay in sight: the rows from the cursor's row upwards, as
// many as fit (the bottom of the screen while the dialogue runs there, the top when it all fits),
// and the columns up to the cursor's. While row 25 holds text (the function-key line) and the
// window is shorter than the screen, row 25 takes the window's last row and the rest of the
// window shows the scrolling rows. Pure: a function of the window size and the model.
#pragma once

#include "console/screen_model.h"

namespace dados {

// A terminal window's size in character cells.
struct WindowSize {
  int height;  // rows
  int width;   // columns
};

// Where screen rows and columns appear in a window; window rows and columns count from 0.
struct ScreenView {
  int firstRow = 1;     // the screen row on window row 0
  int bodyRows = 25;    // window rows 0 .. bodyRows-1 show screen rows firstRow onwards
  int keyLineRow = -1;  // the window row that shows row 25 apart from the body; -1 for none
  int firstColumn = 1;  // the screen column in window column 0
  int width = 80;       // screen columns shown

  // The screen row shown on a window row; 0 for a window row that shows none.
  int screenRowAt(int windowRow) const;
  // The window row that shows a screen row; -1 when it is not shown.
  int windowRowOf(int screenRow) const;
};

ScreenView viewFor(WindowSize window, const ScreenModel& model);

}  // namespace dados
