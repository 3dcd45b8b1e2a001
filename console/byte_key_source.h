// Keys from standard input when it is not a terminal: a file or a pipe, taken byte by byte.
//
// In an answer every byte has the meaning the key table gives it (keyForByte): CR accepts, the
// other control bytes are the editor's commands, 1Ah is a typed character and no end of input. An
// LF right after a CR is dropped; an LF that follows anything else accepts the answer like CR, so
// a text file with LF line ends answers one question per line. The one-key answer takes the next
// byte as it is, even the LF of a CR LF pair. Bytes are read ahead only where what was not taken
// can be given back (InputBytes), and handOver() gives it back, so a program started in between
// reads exactly what is left. There is no type-ahead: nothing is ever waiting and discarding drops
// nothing. When the input has ended, a wait throws FatalError(kInputPastEndOfFile); a termination
// signal that came before it or interrupts it is turned into a TerminationRequest, one that comes
// just as it begins too (stops/descriptor_wait.h).
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "console/input_bytes.h"
#include "console/key_source.h"
#include "stops/termination_signal.h"

namespace dados {

class ByteKeySource : public KeySource {
 public:
  // REQUIRES: `fd` is open for reading and stays open while the source is used. `termination`
  // tells of a termination signal (a test's own check in place of the handlers' record).
  explicit ByteKeySource(int fd, TerminationCheck termination = pendingTerminationSignal)
      : input_(fd, std::move(termination)) {}

  Key nextAnswerKey() override;
  std::optional<Key> waitingAnswerKey() override { return std::nullopt; }
  uint8_t nextKeyByte() override;
  void discardWaiting() override {}
  bool nextKeyIsAtHand() override { return input_.nextIsAtHand(); }
  void handOver() override { input_.handOver(); }

 private:
  uint8_t nextByte();

  InputBytes input_;
  bool afterCarriageReturn_ = false;  // the last byte taken was a CR
};

}  // namespace dados
