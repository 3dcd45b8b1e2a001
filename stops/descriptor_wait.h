// Waiting for a descriptor without missing a signal that comes just before the wait.
//
// A handler only records its signal; the waiting step checks the record and then waits. A signal
// that arrives between the check and the start of the wait finds no wait to interrupt, so the
// step would learn of it only when the wait ends for its own reason (the next key). Here every
// catchable signal is held back while the step checks its records, and the wait is a ppoll that
// lets them in again for the wait alone: a signal that came after the check is delivered as the
// wait begins and ends it at once. Nothing here is a global; the mask is the calling thread's.
#pragma once

#include <poll.h>

#include <functional>

namespace dados {

enum class DescriptorWait {
  kReady,        // fd reports one of the events, or its end or an error (the next call tells)
  kTimedOut,     // timeoutMs passed first
  kInterrupted,  // `dueNow` answered true, or a signal's handler ran during the wait
};

inline constexpr int kWaitWithoutEnd = -1;

// Waits until fd is ready for `events` (POLLIN, POLLOUT), timeoutMs passes (kWaitWithoutEnd: no
// limit; 0: only looks) or a signal is handled. `dueNow` is the step's last look before the wait:
// at what its handlers recorded, and at input already taken in that a wait on fd would not see.
// It is called with every catchable signal held back, and when it answers true nothing is waited
// for. It may throw: the signals are let in again first.
DescriptorWait waitForDescriptor(int fd, short events, int timeoutMs,
                                 const std::function<bool()>& dueNow);

}  // namespace dados
