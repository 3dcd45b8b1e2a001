/*
 * Wraps another key source and turns its SIGINT exceptions into break keys, letting other signals
 * through. The constructor saves the terminal's modes before changing them, and the destructor
 * puts them back. Both reading methods forward to the wrapped source.
 */
#include "console/line_keyboard.h"

#include <signal.h>

#include "stops/fatal_error.h"

namespace dados {
namespace {

constexpr uint8_t kBreakByte = 3;
constexpr Key kBreakKey{KeyAction::kBreak, kBreakByte};

bool isTerminalBreak(const TerminationRequest& request) { return request.signal() == SIGINT; }

}  // namespace

LineKeyboard::LineKeyboard(KeySource& lines, int terminalFd)
    : lines_(lines), terminalFd_(terminalFd) {
  // Without readable modes savedModesValid_ stays false, so the destructor restores nothing.
  if (terminalFd_ < 0 || ::tcgetattr(terminalFd_, &savedModes_) != 0) return;
  savedModesValid_ = true;
  termios modes = savedModes_;
  modes.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ISIG;
  // ICRNL turns the CR of ENTER into the LF that ends a canonical line.
  modes.c_iflag |= ICRNL;
  ::tcsetattr(terminalFd_, TCSADRAIN, &modes);
}

LineKeyboard::~LineKeyboard() {
  if (savedModesValid_) ::tcsetattr(terminalFd_, TCSADRAIN, &savedModes_);
}

Key LineKeyboard::nextAnswerKey() {
  try {
    return lines_.nextAnswerKey();
  } catch (const TerminationRequest& request) {
    if (!isTerminalBreak(request)) throw;
    return kBreakKey;
  }
}

uint8_t LineKeyboard::nextKeyByte() {
  uint8_t first = 0;
  try {
    first = lines_.nextKeyByte();
  } catch (const TerminationRequest& request) {
    if (!isTerminalBreak(request)) throw;
    return kBreakByte;
  }
  discardWaiting();
  return first;
}

void LineKeyboard::discardWaiting() {
  if (terminalFd_ >= 0) ::tcflush(terminalFd_, TCIFLUSH);
}

}  // namespace dados
