#include <signal.h>

#include <array>

#include "stops/fatal_error.h"
#include "stops/termination_signal.h"

namespace dados {
namespace {

volatile sig_atomic_t pendingSignal = 0;

void recordSignal(int signal) { pendingSignal = signal; }

// Every signal that can be caught and ends the process by default, the faults of the program's own
// code left out (a handler that returned would run the faulting instruction again). SIGPIPE:
// standard output's reader has gone; the failed write is left, the run ends at its next wait with
// the results file closed, rather than killed with its buffer unwritten.
constexpr std::array kTerminationSignals = {
    SIGHUP,  SIGINT,    SIGQUIT, SIGUSR1,   SIGUSR2, SIGPIPE, SIGALRM,
    SIGTERM, SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,
};

}  // namespace

void installTerminationHandlers() {
  struct sigaction action {};
  action.sa_handler = recordSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: waits return EINTR
  for (int signal : kTerminationSignals) sigaction(signal, &action, nullptr);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaction(signal, &action, nullptr);

  // A write past the file-size limit fails with EFBIG instead of killing the run.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

int pendingTerminationSignal() { return pendingSignal; }

void throwIfTerminationRequested() {
  if (const int signal = pendingSignal; signal != 0) throw TerminationRequest(signal);
}

}  // namespace dados
