#include "console/answer_display.h"

namespace dados {
namespace {

// A console line end: written as CR LF on the stream.
constexpr std::string_view kLineEnd = "\r";

}  // namespace

void StreamAnswerDisplay::update(const AnswerLine&, const AnswerChange& change) {
  if (change.beep) console_.beep();
}

void StreamAnswerDisplay::accept(const AnswerLine& line) {
  console_.write(line.text());
  console_.write(kLineEnd);
}

void StreamAnswerDisplay::interrupt(const AnswerLine& line) { console_.write(line.text()); }

}  // namespace dados
