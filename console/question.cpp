/*
 * Runs the question loop: askInteger repeats editAnswer until readAnswerNumber finds a value in
 * the text. editAnswer feeds keys to an AnswerLine and passes each outcome to the display, while
 * readKey uses neither. A break or the end of input leaves askInteger as an exception, so it
 * returns only with a valid number.
 */
#include "console/question.h"

#include <array>
#include <optional>
#include <span>

#include "console/answer_number.h"
#include "stops/error_code.h"
#include "stops/fatal_error.h"

namespace dados {
namespace {

constexpr std::string_view kQuestionMark = "? ";

}  // namespace

int16_t Questions::askInteger(std::string_view prompt) {
  for (;;) {
    console_.write(prompt);
    console_.write(kQuestionMark);
    const AnswerReading reading = readAnswerNumber(editAnswer());
    switch (reading.verdict) {
      case AnswerVerdict::kValue:
        return reading.value;
      case AnswerVerdict::kOverflow:
        console_.write(kConsoleLineEnd);
        console_.write(messageText(ErrorCode::kOverflow));
        break;
      case AnswerVerdict::kTypeMismatch:
        console_.write(kConsoleLineEnd);
        console_.write(messageText(ErrorCode::kTypeMismatch));
        break;
      // A malformed answer has no message of its own and goes straight to the redo text, which the
      // other two also reach.
      case AnswerVerdict::kMalformed:
        break;
    }
    console_.write(kConsoleLineEnd);
    console_.write(messageText(ErrorCode::kRedoFromStart));
    console_.write(kConsoleLineEnd);
  }
}

std::string Questions::editAnswer() {
  AnswerLine line;
  display_.begin(line);
  // A waiting key that ended a group of characters; it is handled next.
  std::optional<Key> pending;
  std::array<Key, kTypeAheadGroup> group;
  for (;;) {
    Key key{};
    // The held key goes first, or later ones would overtake it.
    if (pending) {
      key = *pending;
      pending.reset();
    } else {
      // Shown before a wait; a key at hand does not wait.
      if (!keys_.nextKeyIsAtHand()) console_.flush();
      try {
        key = keys_.nextAnswerKey();
      } catch (const FatalError&) {
        // The input ended: the answer stays readable, the report follows it.
        display_.abandon(line);
        throw;
      }
    }
    AnswerChange change;
    if (key.action == KeyAction::kType) {
      group[0] = key;
      size_t grouped = 1;
      // The first key counts: with 20 characters typed ahead, 16 form this group and 4 the next.
      while (grouped < kTypeAheadGroup) {
        const std::optional<Key> waiting = keys_.waitingAnswerKey();
        if (!waiting) break;
        if (waiting->action != KeyAction::kType) {
          pending = waiting;
          break;
        }
        group[grouped++] = *waiting;
      }
      // Entries past `grouped` may be left from an earlier round.
      change = line.feedGroup(std::span(group).first(grouped));
    } else {
      change = line.feed(key);
    }
    switch (change.outcome) {
      case FeedOutcome::kMore:
        display_.update(line, change);
        break;
      case FeedOutcome::kAccepted:
        display_.accept(line);
        return line.text();
      case FeedOutcome::kBreak:
        display_.interrupt(line);
        keys_.discardWaiting();
        throw BreakRequest();
    }
  }
}

std::string Questions::readKey() {
  if (!keys_.nextKeyIsAtHand()) console_.flush();
  // A byte 0 gives a text of one NUL, not an empty one.
  return std::string(1, static_cast<char>(keys_.nextKeyByte()));
}

}  // namespace dados
