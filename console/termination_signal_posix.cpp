#include <signal.h>

#include <array>

#include "console/fatal_error.h"
#include "console/termination_signal.h"

namespace dados {
namespace {

volatile sig_atomic_t pendingSignal = 0;

void recordSignal(int signal) { pendingSignal = signal; }

// SIGPIPE: standard output's reader has gone; the failed write is left, the run ends at its next
// wait with the results file closed, rather than killed with its buffer unwritten.
constexpr std::array kTerminationSignals = {SIGTERM, SIGHUP, SIGINT, SIGPIPE};

}  // namespace

void installTerminationHandlers() {
  struct sigaction action {};
  action.sa_handler = recordSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: waits return EINTR
  for (int signal : kTerminationSignals) sigaction(signal, &action, nullptr);
}

int pendingTerminationSignal() { return pendingSignal; }

void throwIfTerminationRequested() {
  if (const int signal = pendingSignal; signal != 0) throw TerminationRequest(signal);
}

}  // namespace dados
