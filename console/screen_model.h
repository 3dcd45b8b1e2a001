// The 80x25 text screen as the programs see it: cells of code page 437 bytes and a cursor.
//
// Rows 1 to 24 are the scrolling area; row 25 lies outside it and is only ever written on purpose
// (the function-key line). A glyph in column 80 leaves the cursor past the margin (column 81): the
// line is broken only when the next glyph comes, and a line end that comes instead moves down once.
// The model is pure; a renderer draws it on a real terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dados {

inline constexpr int kScreenRows = 25;
inline constexpr int kScrollRows = 24;
inline constexpr int kScreenColumns = 80;
inline constexpr uint8_t kBlank = ' ';

enum class CursorShape : uint8_t { kHidden, kUnderline, kHalfBlock };

class ScreenModel {
 public:
  ScreenModel();

  // One byte of console output: a glyph, or for CR and LF a line end.
  void writeConsoleChar(uint8_t byte);
  // Cursor to column 1 of the next row, scrolling rows 1 to 24 at the bottom.
  void consoleLineEnd();
  // Blanks rows 1 to 24 and homes the cursor; row 25 keeps what it showed.
  void clearScrollArea();
  // Moves rows 2 to 24 up one row and blanks row 24.
  void scrollUp();

  // Stores a glyph without moving the cursor. REQUIRES: 1 <= row <= 25, 1 <= column <= 80.
  void putAt(int row, int column, uint8_t byte);
  // Blanks one row without moving the cursor. REQUIRES: 1 <= row <= 25.
  void blankRow(int row) { cells_[row - 1].fill(kBlank); }
  uint8_t at(int row, int column) const;
  // The row's 80 bytes.
  std::string rowText(int row) const;
  // The row without its trailing blanks (for tests and transcripts).
  std::string trimmedRow(int row) const;

  int cursorRow() const { return row_; }
  // 1 to 81; 81 means left past the margin.
  int cursorColumn() const { return column_; }
  // REQUIRES: 1 <= row <= 25, 1 <= column <= 81.
  void setCursor(int row, int column);

  CursorShape cursorShape() const { return shape_; }
  void setCursorShape(CursorShape shape) { shape_ = shape; }

 private:
  std::array<std::array<uint8_t, kScreenColumns>, kScreenRows> cells_;
  int row_ = 1;
  int column_ = 1;
  CursorShape shape_ = CursorShape::kHidden;
};

}  // namespace dados
