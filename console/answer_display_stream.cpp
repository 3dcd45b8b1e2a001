/*
 * Holds back the text until editing ends, since characters already sent to a stream cannot be
 * redrawn after a correction.
 */
#include "console/answer_display.h"

namespace dados {

void StreamAnswerDisplay::update(const AnswerLine&, const AnswerChange& change) {
  if (change.beep) console_.beep();
}

void StreamAnswerDisplay::accept(const AnswerLine& line) {
  console_.write(line.text());
  console_.write(kConsoleLineEnd);
}

void StreamAnswerDisplay::interrupt(const AnswerLine& line) { console_.write(line.text()); }

}  // namespace dados
