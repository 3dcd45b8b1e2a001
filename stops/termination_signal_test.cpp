#include "stops/termination_signal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "stops/arithmetic_fault.h"

namespace dados {
namespace {

TEST(SentByAnotherProcess, OnlyASignalSentByAnotherProcessIsARequest) {
  constexpr pid_t kSelf = 100;
  constexpr pid_t kOther = 200;
  const struct {
    int siCode;
    pid_t sender;
    bool sent;
  } cases[] = {
      {SI_USER, kOther, true},       // kill
      {SI_QUEUE, kOther, true},      // sigqueue
      {SI_TKILL, kOther, true},      // tgkill
      {SI_USER, 0, true},            // kill from outside the process's pid namespace
      {SI_USER, kSelf, false},       // kill of its own
      {SI_TKILL, kSelf, false},      // raise, abort
      {SEGV_MAPERR, kOther, false},  // faults: si_pid is part of the fault's address
      {FPE_INTDIV, kOther, false},   //
      {SI_KERNEL, kOther, false},    // a breakpoint, a protection fault
      {SI_TIMER, kOther, false},     //
      {SI_ASYNCIO, kOther, false},   //
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sentByAnotherProcess(c.siCode, c.sender, kSelf), c.sent)
        << c.siCode << " from " << c.sender;
  }
}

// No core image from the faults below.
void noCoreImage() {
  const rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
}

// A fault whose handler returned comes again and again: SIGALRM ends the process after a while
// instead, so that such a case fails rather than hangs.
void endByAlarmIfStuck() {
  std::signal(SIGALRM, SIG_DFL);
  ::alarm(5);
}

// How another process sends the signal.
enum class Sending { kKill, kQueue, kThreadKill };

// In a process of its own: sends `signal` to the parent from a child and ends with the number of
// the termination request recorded (255 when none came within a few seconds).
[[noreturn]] void endWithRequestSentFromOutside(int signal, Sending sending) {
  const pid_t self = ::getpid();
  if (::fork() == 0) {
    switch (sending) {
      case Sending::kKill:
        ::kill(self, signal);
        break;
      case Sending::kQueue:
        ::sigqueue(self, signal, sigval{});
        break;
      case Sending::kThreadKill:
        ::syscall(SYS_tgkill, self, self, signal);
        break;
    }
    ::_exit(0);
  }
  for (int waited = 0; waited < 5000 && pendingTerminationSignal() == 0; ++waited) ::usleep(1000);
  std::_Exit(pendingTerminationSignal() != 0 ? pendingTerminationSignal() : 255);
}

constexpr int kFaultSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGTRAP, SIGSYS, SIGFPE};

TEST(TerminationSignalDeathTest, AFaultSignalSentByAnotherProcessIsATerminationRequest) {
  for (const int signal : kFaultSignals) {
    for (const Sending sending : {Sending::kKill, Sending::kQueue, Sending::kThreadKill}) {
      EXPECT_EXIT(
          {
            noCoreImage();
            installTerminationHandlers();
            endWithRequestSentFromOutside(signal, sending);
          },
          testing::ExitedWithCode(signal), "")
          << signal << " sent as " << static_cast<int>(sending);
    }
  }
}

int divide(int a, int b) {
  volatile int divisor = b;
  return a / divisor;
}

// While a run is watched for arithmetic faults, a SIGFPE from outside is a request too, never the
// fault's stop.
TEST(TerminationSignalDeathTest, ASigfpeSentFromOutsideDuringAWatchedRunIsNoArithmeticFault) {
  EXPECT_EXIT(
      {
        noCoreImage();
        installTerminationHandlers();
        runCatchingArithmeticFaults(
            []() -> int { endWithRequestSentFromOutside(SIGFPE, Sending::kKill); },
            [](const FatalError&) -> int { std::_Exit(254); });
      },
      testing::ExitedWithCode(SIGFPE), "");
}

// ... while a real division by zero there still ends the run through the fault's stop.
TEST(TerminationSignalDeathTest, ARealDivisionByZeroDuringAWatchedRunIsStillTheArithmeticFault) {
  EXPECT_EXIT(
      {
        noCoreImage();
        installTerminationHandlers();
        endByAlarmIfStuck();
        runCatchingArithmeticFaults(
            [] { return divide(7, 0); },
            [](const FatalError& error) -> int {
              std::_Exit(error.code() == ErrorCode::kDivisionByZero ? 77 : 1);
            });
        std::_Exit(0);
      },
      testing::ExitedWithCode(77), "");
}

// A page that may not be touched.
volatile char* forbiddenPage() {
  void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return static_cast<volatile char*>(page);
}

// A mapping of an empty file: touching it is past the file's end.
volatile char* pastTheEndOfAFile() {
  char name[] = "/tmp/dados-sigbus-XXXXXX";
  const int fd = ::mkstemp(name);
  ::unlink(name);
  void* page = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return static_cast<volatile char*>(page);
}

// The program's own faults and its own signals keep their default action.
TEST(TerminationSignalDeathTest, AFaultOfTheProgramItselfKeepsItsDefaultAction) {
  const struct {
    const char* name;
    int signal;
    void (*fault)();
  } cases[] = {
      {"abort", SIGABRT, [] { std::abort(); }},
      {"touching a forbidden page", SIGSEGV, [] { *forbiddenPage() = 1; }},
      {"touching past the end of a mapped file", SIGBUS, [] { *pastTheEndOfAFile() = 1; }},
      {"an illegal instruction", SIGILL, [] { __builtin_trap(); }},
      {"raising SIGTRAP", SIGTRAP, [] { ::raise(SIGTRAP); }},
      {"sending itself SIGSYS", SIGSYS, [] { ::kill(::getpid(), SIGSYS); }},
      {"an integer division by zero", SIGFPE, [] { std::_Exit(divide(7, 0)); }},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          noCoreImage();
          installTerminationHandlers();
          endByAlarmIfStuck();
          c.fault();
          std::_Exit(0);  // a fault that ended nothing
        },
        testing::KilledBySignal(c.signal), "")
        << c.name;
  }
}

}  // namespace
}  // namespace dados
