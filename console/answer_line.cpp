/*
 * Applies keys to a text, a cursor and an insert flag, then finds what to redraw by comparing the
 * text before and after. Characters enter the text only through typeChars(), which enforces the
 * length limit; a refusal travels back as false and becomes a beep. Every action leaves the cursor
 * between 0 and the text's length, and the subtractions and indexing here depend on that.
 */
#include "console/answer_line.h"

#include <algorithm>

namespace dados {
namespace {

constexpr char kSpace = ' ';

// The first index at which the two texts differ; kNothingChanged when they are equal.
size_t firstDifference(const std::string& before, const std::string& after) {
  const auto [left, right] =
      std::mismatch(before.begin(), before.end(), after.begin(), after.end());
  if (left == before.end() && right == after.end()) return AnswerChange::kNothingChanged;
  // When one text is the start of the other, this is the shorter length: "ab" to "abc" gives 2.
  return static_cast<size_t>(left - before.begin());
}

}  // namespace

bool isWordChar(uint8_t byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= 'a' && byte <= 'z');
}

bool AnswerLine::typeChars(std::string_view chars) {
  // Overwriting replaces only what exists to the right of the cursor and appends the rest. In a
  // full answer of 255, ten characters typed at 240 replace ten and fit; at 250 they replace five,
  // would make 260, and are refused before anything changes.
  const size_t replaced = insertMode_ ? 0 : std::min(chars.size(), text_.size() - cursor_);
  if (text_.size() + chars.size() - replaced > kMaxAnswerLength) return false;
  text_.replace(cursor_, replaced, chars);
  cursor_ += chars.size();
  return true;
}

void AnswerLine::backspace() {
  if (text_.empty()) return;
  // At index 0 the cursor stays and the first character goes, so the key then acts like Delete.
  if (cursor_ > 0) --cursor_;
  text_.erase(cursor_, 1);
}

void AnswerLine::deleteUnderCursor() {
  if (cursor_ < text_.size()) text_.erase(cursor_, 1);
}

void AnswerLine::moveLeft() {
  insertMode_ = false;
  if (cursor_ > 0) --cursor_;
}

bool AnswerLine::moveRight() {
  insertMode_ = false;
  if (cursor_ < text_.size()) {
    ++cursor_;
    return true;
  }
  return typeChars(std::string_view(&kSpace, 1));
}

void AnswerLine::moveHome() {
  insertMode_ = false;
  cursor_ = 0;
}

void AnswerLine::moveEnd() {
  insertMode_ = false;
  cursor_ = text_.size();
}

// Skips separators first, then the word, to land on a word's first character: in "12, ab" the
// cursor goes from 6 to 4, then to 0. moveWordRight() skips in the opposite order, so from 0 it
// stops at 4, the start of the next word.
void AnswerLine::moveWordLeft() {
  insertMode_ = false;
  auto wordAt = [this](size_t i) { return isWordChar(static_cast<uint8_t>(text_[i])); };
  while (cursor_ > 0 && !wordAt(cursor_ - 1)) --cursor_;
  while (cursor_ > 0 && wordAt(cursor_ - 1)) --cursor_;
}

void AnswerLine::moveWordRight() {
  insertMode_ = false;
  auto wordAt = [this](size_t i) { return isWordChar(static_cast<uint8_t>(text_[i])); };
  while (cursor_ < text_.size() && wordAt(cursor_)) ++cursor_;
  while (cursor_ < text_.size() && !wordAt(cursor_)) ++cursor_;
}

void AnswerLine::deleteToEnd() {
  insertMode_ = false;
  text_.erase(cursor_);
}

void AnswerLine::erase() {
  insertMode_ = false;
  text_.clear();
  cursor_ = 0;
}

bool AnswerLine::tab() {
  // Ranges from 1 to 8: cursor 5 gives 3 blanks, and cursor 8, already on a stop, gives 8.
  const size_t blanks = kTabStop - cursor_ % kTabStop;
  return typeChars(std::string(blanks, kSpace));
}

AnswerChange AnswerLine::feed(Key key) {
  AnswerChange change;
  change.oldLength = text_.size();
  const std::string before = text_;
  bool accepted = true;
  switch (key.action) {
    case KeyAction::kType: {
      const char byte = static_cast<char>(key.byte);
      accepted = key.byte != 0 && typeChars(std::string_view(&byte, 1));
      break;
    }
    case KeyAction::kEnter:
      insertMode_ = false;
      change.outcome = FeedOutcome::kAccepted;
      break;
    case KeyAction::kBackspace:
      backspace();
      break;
    case KeyAction::kDelete:
      deleteUnderCursor();
      break;
    case KeyAction::kLeft:
      moveLeft();
      break;
    case KeyAction::kRight:
      accepted = moveRight();
      break;
    case KeyAction::kHome:
      moveHome();
      break;
    case KeyAction::kEnd:
      moveEnd();
      break;
    case KeyAction::kWordLeft:
      moveWordLeft();
      break;
    case KeyAction::kWordRight:
      moveWordRight();
      break;
    case KeyAction::kDeleteToEnd:
      deleteToEnd();
      break;
    case KeyAction::kEraseAnswer:
      erase();
      break;
    case KeyAction::kToggleInsert:
      toggleInsert();
      break;
    case KeyAction::kTab:
      accepted = tab();
      break;
    case KeyAction::kLineFeed:
      insertMode_ = false;
      break;
    case KeyAction::kToggleKeyLine:
      change.toggleKeyLine = true;
      break;
    case KeyAction::kFunctionKey:
      break;
    case KeyAction::kBreak:
      // The cursor passes to the end of the answer, where the stop's text will follow.
      insertMode_ = false;
      cursor_ = text_.size();
      change.outcome = FeedOutcome::kBreak;
      break;
    case KeyAction::kBeep:
      accepted = false;
      break;
  }
  change.beep = !accepted;
  // Compares contents, not keys: typing a character over an identical one moves the cursor but
  // asks for no redraw.
  change.redrawFrom = firstDifference(before, text_);
  return change;
}

AnswerChange AnswerLine::feedGroup(std::span<const Key> keys) {
  AnswerChange change;
  change.oldLength = text_.size();
  const std::string before = text_;
  std::string chars;
  chars.reserve(keys.size());
  for (const Key& key : keys) {
    if (key.byte != 0) chars.push_back(static_cast<char>(key.byte));
  }
  const bool typed = typeChars(chars);
  // A shorter chars means that zero bytes were dropped: 'a', 0, 'b' types "ab" and still beeps,
  // once.
  change.beep = !typed || chars.size() != keys.size();
  change.redrawFrom = firstDifference(before, text_);
  return change;
}

}  // namespace dados
