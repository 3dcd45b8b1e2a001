#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "editor/process_launcher.h"
#include "stops/termination_signal.h"

extern char** environ;

namespace dados {
namespace {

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

// The attributes of a started program: every signal handled by default, none blocked.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    ::posix_spawnattr_init(&attributes_);
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigdefault(&attributes_, &all);
    ::posix_spawnattr_setsigmask(&attributes_, &none);
    ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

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
  // Everything the new process needs is built before it starts.
  std::vector<std::string> argumentTexts = arguments;
  std::vector<std::string> environmentTexts = environment;
  const std::vector<char*> argv = pointersTo(argumentTexts);
  const std::vector<char*> envp = pointersTo(environmentTexts);

  // A termination signal that came before the start starts nothing.
  const auto signalled = [this] { return termination_ && termination_() != 0; };
  if (signalled()) return EINTR;
  const SpawnAttributes attributes;
  BreakSignalsIgnored ignored;
  // The new process shares this one's memory until the program is executed in it (no copy of a
  // large address space), and an exec that fails comes back as the error.
  pid_t child = -1;
  if (const int error = retryInterrupted({}, [&] {
        return ::posix_spawn(&child, program.c_str(), nullptr, attributes.get(), argv.data(),
                             envp.data());
      })) {
    return error;
  }
  // One that came since, or during the start (which holds signals back until the program is
  // executed), ends the program at once instead of being left to its end.
  if (signalled()) {
    ::kill(child, SIGKILL);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return EINTR;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return 0;
}

}  // namespace dados
