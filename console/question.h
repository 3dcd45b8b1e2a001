// The question step: a number asked with the line editor, and a one-key answer.
//
// askInteger writes the prompt and "? " by the console model (a prompt that does not fit is not
// moved to a new row; it wraps at the margin), lets the user type and edit an answer, reads it as
// a signed 16-bit integer and asks again until it holds one:
//   malformed     line end, "Redo from start", line end, the question again
//   out of range  line end, "Overflow", then the same
//   type char     line end, "Type mismatch", then the same
// The console is flushed before every wait for a key. Keys come from the KeySource one at a time,
// except that characters already waiting when the editor looks for a key are taken together, up
// to 16, and typed as one group (one redraw, all or nothing against the 255 limit); the first
// waiting key that is not a character ends the group and is handled next, on its own. Break
// (Ctrl-C, Ctrl-Break) leaves the print position after the answer (in stream mode the answer as
// edited so far is written), discards waiting keys and throws BreakRequest; the break stop writes
// "*Break*" there. The end of input throws FatalError(kInputPastEndOfFile) from the KeySource.
// A key at hand (nextKeyIsAtHand: redirected input read ahead) does not wait, and the console is
// not flushed for it.
//
// readKey waits for one key and returns its byte as a one-character text; it writes nothing, and
// Ctrl-C is an ordinary key there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/answer_display.h"
#include "console/console.h"
#include "console/key_source.h"

namespace dados {

class Questions {
 public:
  // REQUIRES: all three outlive the object. `display` matches `console` (screen or stream).
  Questions(Console& console, AnswerDisplay& display, KeySource& keys)
      : console_(console), display_(display), keys_(keys) {}

  int16_t askInteger(std::string_view prompt);
  std::string readKey();

 private:
  // One attempt: edits an answer until ENTER and returns its text.
  std::string editAnswer();

  Console& console_;
  AnswerDisplay& display_;
  KeySource& keys_;
};

}  // namespace dados
