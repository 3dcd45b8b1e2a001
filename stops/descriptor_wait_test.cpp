/*
 * Runs waitForDescriptor on pipes with real signals and checks both its result and that the
 * caller's signal mask comes back unchanged. A table pairs a state of the pipe with a check, a
 * limit and the expected result; the SIGUSR1 handler sets handled, which two of the checks read.
 * The hardest rows send the signal between the check and the wait. A second test leaves the
 * function by an exception instead.
 */
#include "stops/descriptor_wait.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <stdexcept>

#include "stops/test_pipe.h"

namespace dados {
namespace {

volatile sig_atomic_t handled = 0;
void recordHandled(int) { handled = 1; }

// SIGUSR1 handled by recordHandled while it lives, without SA_RESTART like the program's own.
class HandledSignal {
 public:
  HandledSignal() {
    handled = 0;
    struct sigaction action {};
    action.sa_handler = recordHandled;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, &previous_);
  }
  ~HandledSignal() { sigaction(SIGUSR1, &previous_, nullptr); }

 private:
  struct sigaction previous_ {};
};

// Compares signal by signal, as sigset_t is opaque and its bytes may differ where they stand for
// no signal.
bool sameMask(const sigset_t& a, const sigset_t& b) {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&a, signal) != sigismember(&b, signal)) return false;
  }
  return true;
}

// A wait that should end at once is given a long limit: missing its end shows as kTimedOut.
constexpr int kLongMs = 5000;

TEST(WaitForDescriptor, EndsForTheDescriptorTheLimitOrASignalAndNeverMissesOne) {
  enum class Input { kEmpty, kByte, kEnded };
  enum class Check { kNone, kNothingRecorded, kRecorded, kSignalAfterLooking };
  const struct {
    const char* what;
    Input input;
    short events;
    int timeoutMs;
    Check check;
    DescriptorWait result;
  } cases[] = {
      {"a byte waiting", Input::kByte, POLLIN, kLongMs, Check::kNothingRecorded,
       DescriptorWait::kReady},
      {"no check at all", Input::kByte, POLLIN, kWaitWithoutEnd, Check::kNone,
       DescriptorWait::kReady},
      {"the input ended", Input::kEnded, POLLIN, kLongMs, Check::kNothingRecorded,
       DescriptorWait::kReady},
      {"room to write", Input::kEmpty, POLLOUT, kLongMs, Check::kNothingRecorded,
       DescriptorWait::kReady},
      {"nothing within the limit", Input::kEmpty, POLLIN, 30, Check::kNothingRecorded,
       DescriptorWait::kTimedOut},
      {"nothing, only a look", Input::kEmpty, POLLIN, 0, Check::kNothingRecorded,
       DescriptorWait::kTimedOut},
      {"a signal recorded before: no wait, even with a byte there", Input::kByte, POLLIN, kLongMs,
       Check::kRecorded, DescriptorWait::kInterrupted},
      {"a signal right after the look, before the wait", Input::kEmpty, POLLIN, kLongMs,
       Check::kSignalAfterLooking, DescriptorWait::kInterrupted},
      {"the same, over a wait without end", Input::kEmpty, POLLIN, kWaitWithoutEnd,
       Check::kSignalAfterLooking, DescriptorWait::kInterrupted},
  };
  const HandledSignal signal;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Only this pairing could hang: rows with a limit end by themselves, and the other endless row
    // has a byte waiting.
    if (c.check == Check::kSignalAfterLooking && c.timeoutMs == kWaitWithoutEnd) {
      ::alarm(10);  // a missed signal ends the test process instead of hanging it
    }
    TestPipe pipe;
    if (c.input == Input::kByte) pipe.put('x');
    // A closed write end shows on the reader as POLLHUP, which poll reports unasked, so the wait
    // counts it as ready.
    if (c.input == Input::kEnded) pipe.closeWriter();
    // Reset for each row: the 1 left by the row before would make the last row's check answer
    // true, and it would pass without ever waiting.
    handled = 0;
    std::function<bool()> check;
    switch (c.check) {
      case Check::kNone:
        break;
      case Check::kNothingRecorded:
        check = [] { return handled != 0; };
        break;
      case Check::kRecorded:
        // With a byte also waiting, kInterrupted shows that the check is asked before the
        // descriptor.
        check = [] { return true; };
        break;
      case Check::kSignalAfterLooking:
        check = [] {
          // Read before the raise, so the check answers false. SIGUSR1 is blocked here and stays
          // pending until ppoll swaps in the earlier mask; the handler then runs and the wait ends
          // with EINTR.
          const bool recorded = handled != 0;
          ::raise(SIGUSR1);
          return recorded;
        };
        break;
    }
    sigset_t before;
    pthread_sigmask(SIG_SETMASK, nullptr, &before);
    const int fd = c.events == POLLOUT ? pipe.writer() : pipe.reader();
    EXPECT_EQ(waitForDescriptor(fd, c.events, c.timeoutMs, check), c.result);
    ::alarm(0);
    sigset_t after;
    pthread_sigmask(SIG_SETMASK, nullptr, &after);
    EXPECT_TRUE(sameMask(before, after)) << "the signal mask was not given back";
    if (c.check == Check::kSignalAfterLooking) {
      EXPECT_EQ(handled, 1);
    }
  }
}

// The check throws while signals are still blocked, before any wait, so only the guard's
// destructor, run by the unwinding, can put the mask back.
TEST(WaitForDescriptor, ACheckThatThrowsLetsTheSignalsInAgain) {
  TestPipe pipe;
  sigset_t before;
  pthread_sigmask(SIG_SETMASK, nullptr, &before);
  EXPECT_THROW(waitForDescriptor(pipe.reader(), POLLIN, kLongMs,
                                 []() -> bool { throw std::runtime_error("stop"); }),
               std::runtime_error);
  sigset_t after;
  pthread_sigmask(SIG_SETMASK, nullptr, &after);
  EXPECT_TRUE(sameMask(before, after));
}

}  // namespace
}  // namespace dados
