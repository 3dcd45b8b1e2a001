// The editing state of one answer and the line editor's actions on it.
//
// An AnswerLine holds the text typed so far (0 to 255 bytes of code page 437, never a byte 0), the
// cursor (an index from 0 to the length) and the insert flag (off, i.e. overwrite, at the start).
// Each key action is one small function that changes only this state; feed() dispatches a key and
// reports what changed, so that a display can redraw from the state alone. Nothing here draws,
// beeps or reads a key.
//
// Rules kept here:
// - Typing replaces the character at the cursor (overwrite) or is inserted there (insert); a
//   character that would make the answer longer than 255 is refused with a beep.
// - Words, for the word-wise moves, are maximal runs of ASCII 0-9, A-Z, a-z.
// - Insert mode goes off on ENTER, Left, Right, Home, End, Ctrl-Left, Ctrl-Right, Ctrl-End, ESC,
//   Ctrl-U, Ctrl-J and the break; every other key leaves it as it is.
// - TAB types the blanks up to the next cursor value that is a multiple of 8, in the current mode,
//   as one group.
// - A group (feedGroup: characters that were already waiting, taken together) is typed all or
//   nothing: if it would take the answer past 255 characters none of it is typed and there is one
//   beep. A group holds typed characters only; a command is always fed on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/key.h"

namespace dados {

inline constexpr size_t kMaxAnswerLength = 255;
// Waiting characters taken together at most.
inline constexpr size_t kTypeAheadGroup = 16;
// TAB advances the cursor to a multiple of this.
inline constexpr size_t kTabStop = 8;

enum class FeedOutcome : uint8_t {
  kMore,      // the answer is still being typed
  kAccepted,  // ENTER: the answer is complete
  kBreak,     // Ctrl-C or Ctrl-Break: the program stops
};

// What one key (or one group) did, for the display.
struct AnswerChange {
  static constexpr size_t kNothingChanged = static_cast<size_t>(-1);

  FeedOutcome outcome = FeedOutcome::kMore;
  // The first index whose character may differ; kNothingChanged when the text is the same.
  size_t redrawFrom = kNothingChanged;
  // The length before the key: positions from the new length up to this one need blanking.
  size_t oldLength = 0;
  bool beep = false;
  bool toggleKeyLine = false;  // Ctrl-T: show or hide the function-key line

  bool textChanged() const { return redrawFrom != kNothingChanged; }
};

class AnswerLine {
 public:
  const std::string& text() const { return text_; }
  size_t cursor() const { return cursor_; }
  size_t length() const { return text_.size(); }
  bool insertMode() const { return insertMode_; }

  // One key. A typed byte 0 (no answer holds one) is refused with a beep.
  AnswerChange feed(Key key);
  // Characters taken together. REQUIRES: every key is kType, at most kTypeAheadGroup of them.
  // A byte 0 among them is dropped with a beep.
  AnswerChange feedGroup(std::span<const Key> keys);

  // The actions. Each returns false when it was refused and must beep.
  bool typeChars(std::string_view chars);  // all or nothing
  void backspace();
  void deleteUnderCursor();
  void moveLeft();
  bool moveRight();  // at the end, types a blank
  void moveHome();
  void moveEnd();
  void moveWordLeft();
  void moveWordRight();
  void deleteToEnd();
  void erase();
  void toggleInsert() { insertMode_ = !insertMode_; }
  bool tab();

 private:
  std::string text_;
  size_t cursor_ = 0;
  bool insertMode_ = false;
};

// True for the characters that make up words: ASCII digits and letters.
bool isWordChar(uint8_t byte);

}  // namespace dados
