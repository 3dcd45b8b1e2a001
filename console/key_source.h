// Where keys come from: the terminal's keyboard, or the bytes of redirected standard input.
//
// The editor and the frame never read input themselves; they ask a KeySource. Every waiting call
// throws FatalError(kInputPastEndOfFile) when the input has ended, and TerminationRequest when a
// signal from outside asked the program to end while it waited.
#pragma once

#include <cstdint>
#include <optional>

#include "console/key.h"

namespace dados {

class KeySource {
 public:
  virtual ~KeySource() = default;

  // Waits for the next key of an answer.
  virtual Key nextAnswerKey() = 0;

  // A key that is already waiting, without blocking; nullopt when none is. Input that is not a
  // keyboard has no type-ahead groups and always answers nullopt.
  virtual std::optional<Key> waitingAnswerKey() = 0;

  // Waits for one key of a one-key answer and returns its byte (0 for a key without a
  // character); redirected input returns its next byte as it is.
  virtual uint8_t nextKeyByte() = 0;

  // Drops every key already waiting (keyboard only; nothing for redirected input).
  virtual void discardWaiting() = 0;

  // True when the next key is at hand, so that taking it does not wait (redirected input read
  // ahead); false when taking it may wait. A source that cannot tell answers false.
  virtual bool nextKeyIsAtHand() { return false; }

  // Gives back to the input whatever was read ahead of the keys taken, so that a program started
  // now (or after the run) reads exactly what the run has not taken. Nothing to do for a source
  // that never reads ahead.
  virtual void handOver() {}
};

}  // namespace dados
