#include <signal.h>
#include <unistd.h>

#include <array>

#include "stops/fatal_error.h"
#include "stops/termination_signal.h"

namespace dados {
namespace {

volatile sig_atomic_t pendingSignal = 0;

void recordSignal(int signal) { pendingSignal = signal; }

// Every signal that can be caught and ends the process by default, the fault signals left out
// (below). SIGPIPE: standard output's reader has gone; the failed write is left, the run ends at
// its next wait with the results file closed, rather than killed with its buffer unwritten.
constexpr std::array kTerminationSignals = {
    SIGHUP,  SIGINT,    SIGQUIT, SIGUSR1,   SIGUSR2, SIGPIPE, SIGALRM,
    SIGTERM, SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,
};

// The signals of the program's own faults, a request to end only when another process sent them.
constexpr std::array kFaultSignals = {
    SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGTRAP, SIGSYS, SIGFPE,
};

// A fault of the program's own: the default action (end, with a core image where the limits
// allow one), as if no handler had been there. The signal is blocked while its handler runs, so
// the one raised here arrives as the handler returns, before the faulting instruction can run
// again (or the program can go on past a trap).
void takeDefaultAction(int signal) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  raise(signal);
}

void onFaultSignal(int signal, siginfo_t* info, void*) {
  if (!recordWhenSentFromOutside(signal, *info)) takeDefaultAction(signal);
}

}  // namespace

void installTerminationHandlers() {
  struct sigaction action {};
  action.sa_handler = recordSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: waits return EINTR
  for (int signal : kTerminationSignals) sigaction(signal, &action, nullptr);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaction(signal, &action, nullptr);

  struct sigaction fault {};
  fault.sa_sigaction = onFaultSignal;
  sigemptyset(&fault.sa_mask);
  fault.sa_flags = SA_SIGINFO;  // no SA_RESTART either
  for (int signal : kFaultSignals) sigaction(signal, &fault, nullptr);

  // A write past the file-size limit fails with EFBIG instead of killing the run.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

bool sentByAnotherProcess(int siCode, pid_t sender, pid_t self) {
  const bool sent = siCode == SI_USER || siCode == SI_QUEUE || siCode == SI_TKILL;
  return sent && sender != self;
}

bool recordWhenSentFromOutside(int signal, const siginfo_t& info) {
  if (!sentByAnotherProcess(info.si_code, info.si_pid, ::getpid())) return false;
  pendingSignal = signal;
  return true;
}

int pendingTerminationSignal() { return pendingSignal; }

void throwIfTerminationRequested() {
  if (const int signal = pendingSignal; signal != 0) throw TerminationRequest(signal);
}

}  // namespace dados
