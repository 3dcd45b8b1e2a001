// Signals that ask the program to end from outside: every signal that can be caught and whose
// default action ends the process. So SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
// SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR, SIGSTKFLT, SIGIO, the real-time signals, SIGPIPE when
// standard output's reader has gone, and the fault signals (SIGABRT, SIGSEGV, SIGBUS, SIGILL,
// SIGTRAP, SIGSYS, SIGFPE) when another process sent them (kill, sigqueue, as watchdogs do). A
// fault signal raised by the program itself (a fault of its code, its own abort()) is no request:
// it keeps its default action, taken at once, except a SIGFPE while runCatchingArithmeticFaults
// watches (arithmetic_fault.h). SIGXFSZ is ignored instead: a write beyond the file-size limit
// then fails with EFBIG, which the results file reports as "Disk full".
//
// The handler only records the signal number, in a volatile sig_atomic_t. State lives in objects
// that main or the frame own and pass down, with nine exceptions, each a global because a signal
// handler or a library calls in with no context of ours: this signal number; the arithmetic-fault
// handler's jump target and fault code (arithmetic_fault_posix.cpp); the emergency stop's
// registration and its flag against a second stop (emergency_stop.cpp); the big-number library's
// exhaustion handler (counting/count_allocation.cpp); the flag of a continue after a stop and
// the terminal and modes it sets again (terminal/continue_signal.cpp). The handler is installed
// without SA_RESTART, so a blocking read, write or wait returns EINTR and the waiting step asks
// pendingTerminationSignal() or calls throwIfTerminationRequested(); a wait for a key or for room
// on standard output looks at the record through waitForDescriptor (stops/descriptor_wait.h), so
// that a signal coming just before it begins ends it too, and a program started for the editor is
// ended at once by one that came before its start was over. The request
// becomes a TerminationRequest that the top level ends the program with (file flushed and closed,
// terminal restored, status 128 + the signal number). A terminal in raw mode sends no signals for
// its keys, so Ctrl-C and Ctrl-\ stay keys there.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <cerrno>
#include <functional>

#include "stops/fatal_error.h"

namespace dados {

void installTerminationHandlers();

// Whether a signal came from another process: sent with kill or sigqueue (si_code SI_USER,
// SI_QUEUE) or tgkill (SI_TKILL) by a process other than `self`. A fault of the program's code
// (a positive si_code; si_pid means nothing then) and the program's own raise or abort are not.
bool sentByAnotherProcess(int siCode, pid_t sender, pid_t self);

// For a handler of a fault signal (SA_SIGINFO): when another process sent it, records it as the
// termination request and returns true; the handler then returns, there being no faulting
// instruction to come back to. False leaves the signal to the handler. Async-signal-safe.
bool recordWhenSentFromOutside(int signal, const siginfo_t& info);

// The recorded signal number, 0 when none arrived.
int pendingTerminationSignal();

// Throws TerminationRequest when a signal was recorded.
void throwIfTerminationRequested();

// Where a step learns of a termination signal: pendingTerminationSignal in a run, a value of its
// own in a test; an empty check never reports one.
using TerminationCheck = std::function<int()>;

// Repeats call (answering 0 or an errno value) while a signal interrupts it with EINTR; when the
// check reports a termination signal meanwhile, throws TerminationRequest instead of repeating.
template <typename Call>
int retryInterrupted(const TerminationCheck& termination, Call call) {
  for (;;) {
    const int error = call();
    if (error != EINTR) return error;
    if (const int signal = termination ? termination() : 0; signal != 0) {
      throw TerminationRequest(signal);
    }
  }
}

}  // namespace dados
