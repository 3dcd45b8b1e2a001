// For tests: a termination check that sends a signal right after its first look at the record,
// so that the signal comes after a waiting step last checked and before its wait begins: the
// moment a wait must not miss. The look answers what was recorded before the signal.
#pragma once

#include <signal.h>

#include "stops/termination_signal.h"

namespace dados {

inline TerminationCheck signalAfterTheFirstLook(int signal) {
  return [signal, sent = false]() mutable {
    const int recorded = pendingTerminationSignal();
    if (!sent) {
      sent = true;
      ::raise(signal);
    }
    return recorded;
  };
}

}  // namespace dados
