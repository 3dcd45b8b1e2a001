/*
 * Keeps the character grid and the cursor in step as bytes arrive. Callers count rows and columns
 * from 1 while cells_ counts from 0, and indexes are not checked.
 */
#include "console/screen_model.h"

#include <algorithm>

namespace dados {
namespace {

constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;

}  // namespace

ScreenModel::ScreenModel() {
  for (auto& row : cells_) row.fill(kBlank);
}

void ScreenModel::writeConsoleChar(uint8_t byte) {
  // Each of the two bytes is a whole line end, so CR followed by LF moves down twice.
  if (byte == kCarriageReturn || byte == kLineFeed) {
    consoleLineEnd();
    return;
  }
  if (column_ > kScreenColumns) consoleLineEnd();
  putAt(row_, column_, byte);
  ++column_;
}

void ScreenModel::consoleLineEnd() {
  column_ = 1;
  // The comparison also catches a cursor set on row 25 and brings it back to row 24.
  if (row_ >= kScrollRows) {
    scrollUp();
    row_ = kScrollRows;
  } else {
    ++row_;
  }
}

void ScreenModel::clearScrollArea() {
  for (int row = 0; row < kScrollRows; ++row) cells_[row].fill(kBlank);
  row_ = 1;
  column_ = 1;
}

void ScreenModel::scrollUp() {
  std::move(cells_.begin() + 1, cells_.begin() + kScrollRows, cells_.begin());
  cells_[kScrollRows - 1].fill(kBlank);
}

void ScreenModel::putAt(int row, int column, uint8_t byte) { cells_[row - 1][column - 1] = byte; }

uint8_t ScreenModel::at(int row, int column) const { return cells_[row - 1][column - 1]; }

std::string ScreenModel::rowText(int row) const {
  const auto& cells = cells_[row - 1];
  return std::string(cells.begin(), cells.end());
}

std::string ScreenModel::trimmedRow(int row) const {
  std::string text = rowText(row);
  // For a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(static_cast<char>(kBlank)) + 1);
  return text;
}

void ScreenModel::setCursor(int row, int column) {
  row_ = row;
  column_ = column;
}

}  // namespace dados
