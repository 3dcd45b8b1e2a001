// The real System over POSIX calls, and what the standard output is.
//
// Reads and writes loop over partial transfers and EINTR; errno becomes a FileError in one
// function. A write to standard output reports its error; one to a closed pipe ends the process
// by SIGPIPE first, as with any filter. Errors writing to standard error are ignored: there is
// nowhere left to tell. Work run apart runs in a child process, whose result comes back through
// a pipe.
#pragma once

#include "grafico/system.h"

namespace dados::grafico {

class PosixSystem final : public System {
 public:
  OpenResult openFile(const std::string& path) override;
  OpenResult openStandardInput() override;
  [[nodiscard]] FileError writeFile(const std::string& path, std::string_view bytes) override;
  bool exists(const std::string& path) override;
  std::optional<FileIdentity> identity(const std::string& path) override;
  [[nodiscard]] FileError writeOut(std::string_view bytes) override;
  void writeError(std::string_view bytes) override;
  std::optional<std::string> runApart(const std::function<std::string()>& work) override;
  void setLastWords(std::string_view message) override;

  // Makes the big-number library's running out of memory write this system's last words and end
  // the process with `status` (inside runApart: end the child, whose parent tells).
  // REQUIRES: called before any big number exists; this system outlives every big number.
  void stopForLackOfMemory(int status);

 private:
  std::string lastWords_;
};

// Gives each of the standard streams that is closed a descriptor that fails every transfer, so
// that no file opened later takes its number, and a write to a closed standard output is an
// error, not a write to that file.
void occupyClosedStandardStreams();

// The standard output: a terminal or not, its size (from the terminal, else $COLUMNS and $LINES,
// else 80x24) and the character set of the locale (set here from the environment, for
// LC_CTYPE only, so that numbers are written the same everywhere).
TerminalInfo queryTerminal();

}  // namespace dados::grafico
