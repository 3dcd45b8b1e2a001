/*
 * Maps the answer, a single run of characters, onto screen cells counted from the place where it
 * began. begin() fixes that start, placeOf() derives each cell from it, and bringOnScreen() lowers
 * the start row with each scroll so that the mapping stays true. A place computed before a scroll
 * is stale, so the drawing methods scroll first and ask for the place afterwards.
 */
#include <algorithm>
#include <string>

#include "console/answer_display.h"

namespace dados {

void ScreenAnswerDisplay::begin(const AnswerLine& line) {
  ScreenModel& model = console_.model();
  if (model.cursorColumn() > kScreenColumns) model.consoleLineEnd();
  startRow_ = model.cursorRow();
  startColumn_ = model.cursorColumn();
  putCursorAt(line.cursor());
  model.setCursorShape(line.insertMode() ? CursorShape::kHalfBlock : CursorShape::kUnderline);
}

void ScreenAnswerDisplay::update(const AnswerLine& line, const AnswerChange& change) {
  if (change.beep) console_.beep();
  if (change.toggleKeyLine) toggleKeyLine();
  if (change.textChanged()) redraw(line, change.redrawFrom, change.oldLength);
  // Comes after the redraw, which may have scrolled, and runs without one too, since a move
  // changes only the cursor.
  putCursorAt(line.cursor());
  console_.model().setCursorShape(line.insertMode() ? CursorShape::kHalfBlock
                                                    : CursorShape::kUnderline);
}

void ScreenAnswerDisplay::accept(const AnswerLine& line) {
  ScreenModel& model = console_.model();
  // The cursor passes over the rest of the answer to its end, then comes back.
  bringOnScreen(line.length());
  // Scrolling for the end comes first, as this call scrolls only for the cursor's own row. Text
  // that fills row 24 to column 80 has its end on row 25 and so still needs one scroll.
  putCursorAt(line.cursor());
  model.setCursorShape(CursorShape::kHidden);
  model.consoleLineEnd();
}

void ScreenAnswerDisplay::interrupt(const AnswerLine& line) {
  putCursorAt(line.length());
  console_.model().setCursorShape(CursorShape::kHidden);
}

ScreenAnswerDisplay::Place ScreenAnswerDisplay::placeOf(size_t index) const {
  // Zero-based distance from column 1 of the start row: from row 10, column 79, index 2 gives 80,
  // which is row 11, column 1.
  const int offset = startColumn_ - 1 + static_cast<int>(index);
  return Place{startRow_ + offset / kScreenColumns, offset % kScreenColumns + 1};
}

void ScreenAnswerDisplay::bringOnScreen(size_t index) {
  while (placeOf(index).row > kScrollRows) {
    console_.model().scrollUp();
    --startRow_;
  }
}

void ScreenAnswerDisplay::redraw(const AnswerLine& line, size_t from, size_t oldLength) {
  ScreenModel& model = console_.model();
  const std::string& text = line.text();
  // Covers the longer of the two texts: shrinking from 8 characters to 5 blanks indexes 5 to 7.
  const size_t end = std::max(text.size(), oldLength);
  for (size_t index = from; index < end; ++index) {
    bringOnScreen(index);
    const Place place = placeOf(index);
    // A start row scrolled off the top (never for answers of at most 255 characters).
    if (place.row < 1) continue;
    model.putAt(place.row, place.column,
                index < text.size() ? static_cast<uint8_t>(text[index]) : kBlank);
  }
}

void ScreenAnswerDisplay::putCursorAt(size_t index) {
  bringOnScreen(index);
  const Place place = placeOf(index);
  console_.model().setCursor(std::max(place.row, 1), place.column);
}

void ScreenAnswerDisplay::toggleKeyLine() {
  ScreenModel& model = console_.model();
  keyLineShown_ = !keyLineShown_;
  // Blanking serves both directions: it hides the line, and it clears the cells between the
  // numbers before they are drawn.
  model.blankRow(kKeyLineRow);
  if (!keyLineShown_) return;
  for (int key = 1; key <= kKeyLineKeys; ++key) {
    const std::string number = std::to_string(key);
    const int first = (key - 1) * kKeyLineCellWidth + 1;
    for (size_t i = 0; i < number.size(); ++i) {
      model.putAt(kKeyLineRow, first + static_cast<int>(i), static_cast<uint8_t>(number[i]));
    }
  }
}

}  // namespace dados
