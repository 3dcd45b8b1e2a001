#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <ctime>

#include "stops/descriptor_wait.h"

namespace dados {
namespace {

// Every catchable signal held back while it lives; the mask before it is the one to wait with.
class SignalsHeldBack {
 public:
  SignalsHeldBack() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before_);
  }
  ~SignalsHeldBack() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeldBack(const SignalsHeldBack&) = delete;
  SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

  const sigset_t& before() const { return before_; }

 private:
  sigset_t before_;
};

constexpr long kNanosecondsPerMillisecond = 1000000;
constexpr int kMillisecondsPerSecond = 1000;

}  // namespace

DescriptorWait waitForDescriptor(int fd, short events, int timeoutMs,
                                 const std::function<bool()>& dueNow) {
  const SignalsHeldBack held;
  if (dueNow && dueNow()) return DescriptorWait::kInterrupted;
  pollfd watched{fd, events, 0};
  timespec limit{timeoutMs / kMillisecondsPerSecond,
                 (timeoutMs % kMillisecondsPerSecond) * kNanosecondsPerMillisecond};
  const int ready = ::ppoll(&watched, 1, timeoutMs < 0 ? nullptr : &limit, &held.before());
  if (ready > 0) return DescriptorWait::kReady;
  if (ready == 0) return DescriptorWait::kTimedOut;
  // EINTR: a handler ran. Any other failure (no memory for the wait) is left to the call that
  // follows, which fails or blocks as it would have without the wait.
  return errno == EINTR ? DescriptorWait::kInterrupted : DescriptorWait::kReady;
}

}  // namespace dados
