// How the answer being typed is shown: a function of the editing state, apart from the editor.
//
// The question step calls begin() right after the question, update() after every key or group
// that left the answer open, and accept(), interrupt() or abandon() at its end. Two
// implementations, chosen once at start with the console:
//
// ScreenAnswerDisplay draws on the screen model. The answer starts where the cursor stood after
// the question (column 1 of the next row if that was past the margin, column 81) and runs on over
// the following rows at column 80; when it reaches past row 24 the scrolling rows move up, its
// start row with them. After every update the screen shows the answer as it is, positions it no
// longer covers blank, and the cursor at the editing cursor: an underline in overwrite mode, a half
// block in insert mode. On ENTER the cursor passes to the end of the answer, the print position
// goes back to where the cursor stood and a console line end is written from there; the cursor is
// hidden. On the break the cursor is left after the answer, hidden.
//
// The function-key line (Ctrl-T) occupies row 25: ten cells of 8 columns, cell k from column
// 8k-7 holds the number k followed by its field, which is empty (blank) in these programs:
//   "1       2       3       4       5       6       7       8       9       10"
// Ctrl-T again blanks the row. The line is part of the screen, so it stays from one answer to the
// next, until the end of the run blanks it (ScreenConsole::finish).
//
// StreamAnswerDisplay writes the answer once: when it is accepted, followed by a line end, or at
// the break or the end of input, as edited so far and without a line end. Each beep is written at
// once (one BEL), so all of an answer's beeps precede its text. Ctrl-T shows nothing.
//
// LineAnswerDisplay is line mode's, where the terminal itself echoes the line being typed and its
// ENTER: it writes nothing but the beeps, and an accepted answer only moves the console's column
// back to the start of the line the echo ended on.
#pragma once

#include "console/answer_line.h"
#include "console/console.h"
#include "console/screen_console.h"
#include "console/stream_console.h"

namespace dados {

class AnswerDisplay {
 public:
  virtual ~AnswerDisplay() = default;

  // A new, empty answer starts at the console's cursor.
  virtual void begin(const AnswerLine& line) = 0;
  // After a key or group whose outcome was kMore.
  virtual void update(const AnswerLine& line, const AnswerChange& change) = 0;
  // ENTER: the answer is finished and a console line end follows it.
  virtual void accept(const AnswerLine& line) = 0;
  // The break: the console's print position is left right after the answer.
  virtual void interrupt(const AnswerLine& line) = 0;
  // The input ended while the answer was typed: what was typed stays readable before the report.
  virtual void abandon(const AnswerLine& line) = 0;
};

// The function-key line: its row and its ten cells.
inline constexpr int kKeyLineRow = 25;
inline constexpr int kKeyLineKeys = 10;
inline constexpr int kKeyLineCellWidth = 8;

class ScreenAnswerDisplay : public AnswerDisplay {
 public:
  // REQUIRES: `console` outlives the display.
  explicit ScreenAnswerDisplay(ScreenConsole& console) : console_(console) {}

  void begin(const AnswerLine& line) override;
  void update(const AnswerLine& line, const AnswerChange& change) override;
  void accept(const AnswerLine& line) override;
  void interrupt(const AnswerLine& line) override;
  void abandon(const AnswerLine&) override {}

  bool keyLineShown() const { return keyLineShown_; }

 private:
  struct Place {
    int row;
    int column;
  };

  // Where the answer's index falls on the screen (the length itself is the place after the end).
  Place placeOf(size_t index) const;
  // Scrolls rows 1 to 24 until the index's place is on the screen.
  void bringOnScreen(size_t index);
  // Draws the text from `from` and blanks what lay beyond its end up to `oldLength`.
  void redraw(const AnswerLine& line, size_t from, size_t oldLength);
  void putCursorAt(size_t index);
  void toggleKeyLine();

  ScreenConsole& console_;
  int startRow_ = 1;
  int startColumn_ = 1;
  bool keyLineShown_ = false;
};

class StreamAnswerDisplay : public AnswerDisplay {
 public:
  // REQUIRES: `console` outlives the display.
  explicit StreamAnswerDisplay(Console& console) : console_(console) {}

  void begin(const AnswerLine&) override {}
  void update(const AnswerLine& line, const AnswerChange& change) override;
  void accept(const AnswerLine& line) override;
  void interrupt(const AnswerLine& line) override;
  void abandon(const AnswerLine& line) override { interrupt(line); }

 private:
  Console& console_;
};

class LineAnswerDisplay : public StreamAnswerDisplay {
 public:
  // REQUIRES: `console` outlives the display.
  explicit LineAnswerDisplay(StreamConsole& console)
      : StreamAnswerDisplay(console), console_(console) {}

  void accept(const AnswerLine&) override { console_.lineEndedByTerminal(); }
  void interrupt(const AnswerLine&) override {}
  void abandon(const AnswerLine&) override {}

 private:
  StreamConsole& console_;
};

}  // namespace dados
