// Learning that the process went on after a stop. A stop by SIGSTOP cannot be caught, so nothing
// hands the terminal back before it and nothing takes it again after it, while whoever had the
// terminal meanwhile (the shell that reported the stop) may have set its own modes and drawn on
// it. SIGCONT comes after every stop, whatever stopped the process.
//
// ContinueSignalWatch installs a handler for SIGCONT, without SA_RESTART: a wait for a key returns
// EINTR, and the waiting step asks takeContinued() and repaints; its last look before the wait,
// peekContinued(), is made with the signals held back (stops/descriptor_wait.h), so a continue
// just as the wait begins ends it too. The handler records the arrival and, while the session
// holds the terminal, sets the session's modes again at once (tcsetattr is async-signal-safe): a
// continue while the program is busy leaves the keys read raw until the next wait takes the
// terminal back, and one during a read that no wait guards (a sequence's tail) too. Its state is a
// few globals (one of the exceptions that stops/termination_signal.h lists): the flag, the terminal
// and the modes to set.
#pragma once

#include <signal.h>
#include <termios.h>

namespace dados {

class ContinueSignalWatch {
 public:
  // Installs the handler. REQUIRES: one watch at a time.
  ContinueSignalWatch();
  // The handler in place before comes back.
  ~ContinueSignalWatch();
  ContinueSignalWatch(const ContinueSignalWatch&) = delete;
  ContinueSignalWatch& operator=(const ContinueSignalWatch&) = delete;

  // From now on a continue sets the terminal `fd` to `modes` again, until forgetModes().
  void keepModes(int fd, const termios& modes);
  // A continue leaves the terminal's modes to whoever has it now.
  void forgetModes();

  // Whether SIGCONT came since the watch began or since the last call that returned true.
  bool takeContinued();
  // The same, leaving the arrival to takeContinued.
  bool peekContinued() const;

 private:
  struct sigaction previous_ {};
};

}  // namespace dados
