/*
 * Runs one command line through the interpreter and waits for it to end. runCommand reads the
 * launcher's environment once, chooses the interpreter from it and builds the arguments and a
 * changed copy for the child. Whatever can be refused beforehand is refused while the console is
 * still untouched. After that the start error is only kept, so that the console is resumed before
 * anything is thrown.
 */
#include "editor/command_runner.h"

#include <cerrno>
#include <string>
#include <vector>

#include "stops/fatal_error.h"
#include "stops/termination_signal.h"

namespace dados {
namespace {

// The = belongs to the name, so that COMSPECX=/a/sh does not match.
constexpr std::string_view kInterpreterVariable = "COMSPEC=";
constexpr std::string_view kPathVariable = "PATH=";

std::string chooseInterpreter(const std::vector<std::string>& environment) {
  for (const std::string& entry : environment) {
    if (entry.starts_with(kInterpreterVariable)) {
      const std::string value = entry.substr(kInterpreterVariable.size());
      // The first COMSPEC decides: if it is empty the search stops, and a later one is not
      // considered.
      if (!value.empty()) return value;
      break;
    }
  }
  return std::string(kDefaultInterpreter);
}

// The environment with the helper directory at the start of PATH.
std::vector<std::string> withHelperPath(std::vector<std::string> environment,
                                        const std::string& helperDirectory) {
  if (helperDirectory.empty()) return environment;
  for (std::string& entry : environment) {
    if (entry.starts_with(kPathVariable)) {
      const std::string rest = entry.substr(kPathVariable.size());
      // An empty PATH gets no colon, since an empty element in PATH means the current directory.
      entry = std::string(kPathVariable) + helperDirectory + (rest.empty() ? "" : ":" + rest);
      return environment;
    }
  }
  environment.push_back(std::string(kPathVariable) + helperDirectory + ":" +
                        std::string(kDefaultSearchPath));
  return environment;
}

}  // namespace

ErrorCode startErrorCode(SystemError error) {
  if (error == 0) return ErrorCode::kNone;
  return error == ENOMEM || error == EAGAIN ? ErrorCode::kOutOfMemory
                                            : ErrorCode::kIllegalFunctionCall;
}

void runCommand(std::string_view command, ProcessLauncher& launcher, Console& console) {
  if (command.size() > kMaxCommandLength) throw FatalError(ErrorCode::kIllegalFunctionCall);
  const std::vector<std::string> environment = launcher.environment();
  const std::string interpreter = chooseInterpreter(environment);
  std::vector<std::string> arguments = {interpreter};
  if (!command.empty()) {
    arguments.emplace_back("-c");
    arguments.emplace_back(command);
  }
  const std::vector<std::string> childEnvironment =
      withHelperPath(environment, launcher.libexecDirectory());
  // A termination signal that came before starts nothing.
  throwIfTerminationRequested();

  console.flush();
  console.suspend();
  const SystemError error = launcher.run(interpreter, arguments, childEnvironment);
  console.resume();
  // A termination signal that came while the interpreter started or ran ends the run now.
  throwIfTerminationRequested();
  // Comes after the signal check because a start cut short by a signal answers EINTR, which would
  // end here as an illegal function call.
  if (error) throw FatalError(startErrorCode(error));
}

}  // namespace dados
