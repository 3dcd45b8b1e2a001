// Learning that the process went on after a stop. A stop by SIGSTOP cannot be caught, so nothing
// hands the terminal back before it and nothing takes it again after it, while whoever had the
// terminal meanwhile (the shell that reported the stop) may have set its own modes and drawn on
// it. SIGCONT comes after every stop, whatever stopped the process.
//
// ContinueSignalWatch installs a handler for SIGCONT that only records its arrival, in a
// volatile sig_atomic_t (one of the globals that stops/termination_signal.h lists), without
// SA_RESTART: a wait for a key returns EINTR, and the waiting step asks takeContinued().
#pragma once

#include <signal.h>

namespace dados {

class ContinueSignalWatch {
 public:
  // Installs the handler. REQUIRES: one watch at a time.
  ContinueSignalWatch();
  // The handler in place before comes back.
  ~ContinueSignalWatch();
  ContinueSignalWatch(const ContinueSignalWatch&) = delete;
  ContinueSignalWatch& operator=(const ContinueSignalWatch&) = delete;

  // Whether SIGCONT came since the watch began or since the last call that returned true.
  bool takeContinued();

 private:
  struct sigaction previous_ {};
};

}  // namespace dados
