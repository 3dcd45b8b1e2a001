// Starting another program and waiting for it.
//
// A ProcessLauncher knows the program's environment and the directory of the project's helper
// programs, and runs one program to its end. Failing to start is reported as the errno of the
// failure, whether it happened while creating the process or while executing the program in it
// (startErrorCode in editor/command_runner.h turns it into a message); the exit status of a program
// that did start is not looked at.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "results_file/file_system.h"
#include "stops/termination_signal.h"

namespace dados {

class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;

  // The program's environment, "NAME=value" strings in their order.
  virtual std::vector<std::string> environment() const = 0;

  // The directory where the project's helper programs (the edit launcher) live; empty when it
  // cannot be told.
  virtual std::string libexecDirectory() const = 0;

  // Runs program (a path, not searched for) with these arguments (the first is its name) and
  // environment on the same terminal, and waits until it has ended. 0 once it has run, else the
  // errno that kept it from starting; EINTR when a termination signal ended the start, one that
  // came before it too (the program is not waited for then: a signal while it runs is left to
  // its end).
  [[nodiscard]] virtual SystemError run(const std::string& program,
                                        const std::vector<std::string>& arguments,
                                        const std::vector<std::string>& environment) = 0;
};

// The helper directory for an executable at executablePath: its directory followed by
// "/../libexec/dados".
std::string libexecDirectoryFor(std::string_view executablePath);

// The launcher of this process. While a program runs, SIGINT and SIGQUIT are ignored here (the
// terminal's break goes to the program alone); the program starts with default signal handling and
// an empty signal mask. The start itself cannot be interrupted (signals wait until the program is
// executed); a termination signal that came before it starts nothing, and one that came during it
// kills the program as soon as the start is over.
class PosixProcessLauncher : public ProcessLauncher {
 public:
  // The process's own environment; the helper directory found from /proc/self/exe.
  PosixProcessLauncher();
  // A given environment and helper directory (tests), and where a termination signal is learnt
  // of (a test's own check in place of the handlers' record).
  PosixProcessLauncher(std::vector<std::string> environment, std::string libexecDirectory,
                       TerminationCheck termination = pendingTerminationSignal);

  std::vector<std::string> environment() const override { return environment_; }
  std::string libexecDirectory() const override { return libexecDirectory_; }
  SystemError run(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment) override;

 private:
  std::vector<std::string> environment_;
  std::string libexecDirectory_;
  TerminationCheck termination_ = pendingTerminationSignal;
};

}  // namespace dados
