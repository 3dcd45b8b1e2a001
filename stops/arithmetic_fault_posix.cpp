#include <setjmp.h>
#include <signal.h>

#include "stops/arithmetic_fault.h"
#include "stops/termination_signal.h"

namespace dados {
namespace {

// Where the handler jumps to, and what it saw; set only while a run is being watched. Jumping
// out of the handler is the one way to leave a synchronous fault (returning would retry the
// faulting instruction).
sigjmp_buf* watchedRun = nullptr;
volatile sig_atomic_t faultCode = 0;

void onArithmeticFault(int signal, siginfo_t* info, void*) {
  // Sent by another process: a request to end, like SIGTERM; the run goes on to its next wait.
  if (recordWhenSentFromOutside(signal, *info)) return;
  faultCode = info->si_code;
  siglongjmp(*watchedRun, 1);
}

}  // namespace

ErrorCode arithmeticFaultCode(int siCode) {
  switch (siCode) {
    case FPE_INTDIV:
    case FPE_FLTDIV:
      return ErrorCode::kDivisionByZero;
    case FPE_INTOVF:
    case FPE_FLTOVF:
    case FPE_FLTINV:
      return ErrorCode::kOverflow;
    default:
      return ErrorCode::kIllegalFunctionCall;
  }
}

int runCatchingArithmeticFaults(const std::function<int()>& run,
                                const std::function<int(const FatalError&)>& stop) {
  struct sigaction action {};
  action.sa_sigaction = onArithmeticFault;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  struct sigaction previous {};
  sigaction(SIGFPE, &action, &previous);

  sigjmp_buf jump;
  sigjmp_buf* const outer = watchedRun;
  watchedRun = &jump;
  int status = 0;
  if (sigsetjmp(jump, 1) == 0) {
    status = run();
    watchedRun = outer;
    sigaction(SIGFPE, &previous, nullptr);
    return status;
  }
  watchedRun = outer;
  sigaction(SIGFPE, &previous, nullptr);
  return stop(FatalError(arithmeticFaultCode(faultCode)));
}

}  // namespace dados
