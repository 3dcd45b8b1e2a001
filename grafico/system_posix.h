// The real System over POSIX calls, and what the standard output is.
//
// Reads and writes loop over partial transfers and EINTR; errno becomes a FileError in one
// function. Writes to the standard streams ignore their errors: a closed pipe ends the process
// by SIGPIPE, as with any filter.
#pragma once

#include "grafico/system.h"

namespace dados::grafico {

class PosixSystem final : public System {
 public:
  ReadResult readFile(const std::string& path) override;
  ReadResult readStandardInput() override;
  [[nodiscard]] FileError writeFile(const std::string& path, std::string_view bytes) override;
  bool exists(const std::string& path) override;
  bool sameFile(const std::string& a, const std::string& b) override;
  void writeOut(std::string_view bytes) override;
  void writeError(std::string_view bytes) override;
};

// The standard output: a terminal or not, its size (from the terminal, else $COLUMNS and $LINES,
// else 80x24) and the character set of the locale (set here from the environment, for
// LC_CTYPE only, so that numbers are written the same everywhere).
TerminalInfo queryTerminal();

}  // namespace dados::grafico
