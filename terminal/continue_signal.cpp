#include "terminal/continue_signal.h"

#include <atomic>
#include <cerrno>

namespace dados {
namespace {

volatile sig_atomic_t continued = 0;
// The terminal whose modes the handler sets, -1 for none; the modes are written only while it is
// -1, so the handler never reads them half written.
volatile sig_atomic_t modesTerminal = -1;
termios keptModes{};

void recordContinue(int) {
  if (const int fd = modesTerminal; fd >= 0) {
    const int savedErrno = errno;  // the interrupted call's failure is still to be read
    ::tcsetattr(fd, TCSANOW, &keptModes);
    errno = savedErrno;
  }
  continued = 1;
}

}  // namespace

ContinueSignalWatch::ContinueSignalWatch() {
  continued = 0;
  modesTerminal = -1;
  struct sigaction action {};
  action.sa_handler = recordContinue;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a wait returns EINTR
  sigaction(SIGCONT, &action, &previous_);
}

ContinueSignalWatch::~ContinueSignalWatch() {
  sigaction(SIGCONT, &previous_, nullptr);
  modesTerminal = -1;
}

void ContinueSignalWatch::keepModes(int fd, const termios& modes) {
  modesTerminal = -1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  keptModes = modes;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  modesTerminal = fd;
}

void ContinueSignalWatch::forgetModes() { modesTerminal = -1; }

bool ContinueSignalWatch::peekContinued() const { return continued != 0; }

bool ContinueSignalWatch::takeContinued() {
  if (continued == 0) return false;
  continued = 0;
  return true;
}

}  // namespace dados
