// The keyboard of line mode: the terminal's own line editing instead of the program's editor.
//
// The terminal is put in canonical mode with echo and keyboard signals (and given back as it was
// by the destructor): the user edits a whole line with the terminal's erase and kill keys and ENTER
// hands it over. The bytes of each line are the keys of an answer, as redirected input gives them;
// the terminal's break, Ctrl-C, comes as SIGINT and is the break key in an answer, the byte 3 of a
// one-key answer. The one-key answer takes the first byte of a line and drops the rest of what
// was typed, so that the ENTER that sent it does not reach whatever reads the terminal next.
// Discarding waiting keys drops every line typed ahead.
#pragma once

#include <termios.h>

#include <cstdint>
#include <optional>

#include "console/key_source.h"

namespace dados {

class LineKeyboard : public KeySource {
 public:
  // `lines` gives the bytes read from the terminal; `terminalFd` is the terminal itself, or -1 when
  // there is none to set (tests). REQUIRES: `lines` outlives the keyboard.
  LineKeyboard(KeySource& lines, int terminalFd);
  ~LineKeyboard() override;
  LineKeyboard(const LineKeyboard&) = delete;
  LineKeyboard& operator=(const LineKeyboard&) = delete;

  Key nextAnswerKey() override;
  std::optional<Key> waitingAnswerKey() override { return std::nullopt; }
  uint8_t nextKeyByte() override;
  void discardWaiting() override;

 private:
  KeySource& lines_;
  int terminalFd_;
  bool savedModesValid_ = false;
  termios savedModes_{};
};

}  // namespace dados
