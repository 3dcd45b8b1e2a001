#include "terminal/continue_signal.h"

namespace dados {
namespace {

volatile sig_atomic_t continued = 0;

void recordContinue(int) { continued = 1; }

}  // namespace

ContinueSignalWatch::ContinueSignalWatch() {
  continued = 0;
  struct sigaction action {};
  action.sa_handler = recordContinue;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a wait returns EINTR
  sigaction(SIGCONT, &action, &previous_);
}

ContinueSignalWatch::~ContinueSignalWatch() { sigaction(SIGCONT, &previous_, nullptr); }

bool ContinueSignalWatch::takeContinued() {
  if (continued == 0) return false;
  continued = 0;
  return true;
}

}  // namespace dados
