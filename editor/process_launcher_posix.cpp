#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "editor/process_launcher.h"
#include "stops/descriptor_wait.h"
#include "stops/termination_signal.h"

extern char** environ;

namespace dados {
namespace {

constexpr int kExecFailedStatus = 127;

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Ignores the terminal's break signals in this process while it waits for another; restores them
// when it ends.
class BreakSignalsIgnored {
 public:
  BreakSignalsIgnored() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &savedInterrupt_);
    sigaction(SIGQUIT, &ignore, &savedQuit_);
  }
  ~BreakSignalsIgnored() {
    sigaction(SIGINT, &savedInterrupt_, nullptr);
    sigaction(SIGQUIT, &savedQuit_, nullptr);
  }
  BreakSignalsIgnored(const BreakSignalsIgnored&) = delete;
  BreakSignalsIgnored& operator=(const BreakSignalsIgnored&) = delete;

 private:
  struct sigaction savedInterrupt_;
  struct sigaction savedQuit_;
};

// In the child after fork: only async-signal-safe calls. Reports the errno of a failed exec through
// the pipe, whose write end the exec itself would have closed.
[[noreturn]] void execInChild(const char* program, char* const* arguments, char* const* environment,
                              int reportFd) {
  struct sigaction byDefault = {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &byDefault, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(program, arguments, environment);
  const int error = errno;
  ssize_t ignored = ::write(reportFd, &error, sizeof error);
  (void)ignored;
  _exit(kExecFailedStatus);
}

}  // namespace

std::string libexecDirectoryFor(std::string_view executablePath) {
  const size_t slash = executablePath.find_last_of('/');
  const std::string directory =
      slash == std::string_view::npos ? "." : std::string(executablePath.substr(0, slash));
  return directory + "/../libexec/dados";
}

PosixProcessLauncher::PosixProcessLauncher() {
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    environment_.emplace_back(*entry);
  }
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  if (length > 0 && static_cast<size_t>(length) < sizeof path) {
    libexecDirectory_ = libexecDirectoryFor(std::string_view(path, static_cast<size_t>(length)));
  }
}

PosixProcessLauncher::PosixProcessLauncher(std::vector<std::string> environment,
                                           std::string libexecDirectory,
                                           TerminationCheck termination)
    : environment_(std::move(environment)),
      libexecDirectory_(std::move(libexecDirectory)),
      termination_(std::move(termination)) {}

SystemError PosixProcessLauncher::run(const std::string& program,
                                      const std::vector<std::string>& arguments,
                                      const std::vector<std::string>& environment) {
  // Everything the child needs is built before fork.
  std::vector<std::string> argumentTexts = arguments;
  std::vector<std::string> environmentTexts = environment;
  const std::vector<char*> argv = pointersTo(argumentTexts);
  const std::vector<char*> envp = pointersTo(environmentTexts);

  int report[2];
  if (const int error =
          retryInterrupted({}, [&] { return ::pipe2(report, O_CLOEXEC) == 0 ? 0 : errno; })) {
    return error;
  }
  BreakSignalsIgnored ignored;
  pid_t child = -1;
  if (const int error = retryInterrupted({}, [&] {
        child = ::fork();
        return child < 0 ? errno : 0;
      })) {
    ::close(report[0]);
    ::close(report[1]);
    return error;
  }
  if (child == 0) execInChild(program.c_str(), argv.data(), envp.data(), report[1]);

  ::close(report[1]);
  // The report pipe ends at the exec. A termination signal that came before the wait for it, or
  // during it, ends the wait, and the child, which may not have started the program yet, with it.
  const auto signalled = [this] { return termination_ && termination_() != 0; };
  int execError = 0;
  ssize_t got = -1;
  bool terminated = false;
  while (got < 0 && !terminated) {
    if (waitForDescriptor(report[0], POLLIN, kWaitWithoutEnd, signalled) ==
        DescriptorWait::kInterrupted) {
      terminated = signalled();
      continue;
    }
    got = ::read(report[0], &execError, sizeof execError);
    if (got < 0 && errno != EINTR) break;
  }
  ::close(report[0]);
  if (terminated) {
    ::kill(child, SIGKILL);
    execError = EINTR;
    got = sizeof execError;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return got == static_cast<ssize_t>(sizeof execError) ? execError : 0;
}

}  // namespace dados
