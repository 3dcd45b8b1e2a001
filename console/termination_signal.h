// Signals that ask the program to end from outside: SIGTERM, SIGHUP, SIGINT, and SIGPIPE when
// standard output's reader has gone.
//
// The handler only records the signal number (the one global of the program, a volatile
// sig_atomic_t); it is installed without SA_RESTART, so a blocking read or wait returns EINTR and
// the waiting step calls throwIfTerminationRequested(), which turns the request into a
// TerminationRequest that the top level ends the program with (file flushed and closed, terminal
// restored, status 128 + the signal number).
#pragma once

namespace dados {

void installTerminationHandlers();

// The recorded signal number, 0 when none arrived.
int pendingTerminationSignal();

// Throws TerminationRequest when a signal was recorded.
void throwIfTerminationRequested();

}  // namespace dados
