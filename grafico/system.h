// What dados-grafico needs from the operating system: read a file or standard input, write a
// file, ask whether a path exists or two paths name one file, write to standard output and
// standard error; and what the standard output is (a terminal of some size and character set,
// or not).
//
// Failures are values: a FileError, which texts::fileErrorText turns into Spanish. The real
// implementation is PosixSystem (system_posix.h); tests use FakeSystem (fake_system.h).
#pragma once

#include <string>
#include <string_view>

#include "grafico/glyphs.h"

namespace dados::grafico {

enum class FileError { kNone, kNotFound, kPermissionDenied, kIsDirectory, kNoSpace, kOther };

struct ReadResult {
  std::string bytes;
  FileError error = FileError::kNone;
};

class System {
 public:
  virtual ~System() = default;
  virtual ReadResult readFile(const std::string& path) = 0;
  virtual ReadResult readStandardInput() = 0;
  // Creates or replaces the file with `bytes`.
  [[nodiscard]] virtual FileError writeFile(const std::string& path, std::string_view bytes) = 0;
  virtual bool exists(const std::string& path) = 0;
  // True when both paths exist and are the same file.
  virtual bool sameFile(const std::string& a, const std::string& b) = 0;
  virtual void writeOut(std::string_view bytes) = 0;
  virtual void writeError(std::string_view bytes) = 0;
};

// The standard output as main finds it.
struct TerminalInfo {
  bool isTerminal;
  Charset charset;  // of the locale
  int width;
  int height;
};

}  // namespace dados::grafico
