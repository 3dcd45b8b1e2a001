// What dados-grafico needs from the operating system: read a file or standard input in pieces,
// write a file, ask whether a path exists and which file it names, write to standard output and
// standard error, and run a piece of work where running out of memory ends only that work; and
// what the standard output is (a terminal of some size and character set, or not).
//
// Failures are values: a FileError, which texts::fileErrorText turns into Spanish. The real
// implementation is PosixSystem (system_posix.h); tests use FakeSystem (fake_system.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "grafico/glyphs.h"

namespace dados::grafico {

enum class FileError { kNone, kNotFound, kPermissionDenied, kIsDirectory, kNoSpace, kOther };

// Which file a name or an open file is, whatever name it was reached by.
struct FileIdentity {
  uint64_t device;
  uint64_t inode;
  bool operator==(const FileIdentity&) const = default;
};

// A file open for reading.
class InputFile {
 public:
  virtual ~InputFile() = default;
  // The next bytes, valid until the next call; empty at the end of the file or after an error.
  virtual std::string_view read() = 0;
  // What ended the reading early, or kNone.
  virtual FileError error() const = 0;
  virtual FileIdentity identity() const = 0;
};

struct OpenResult {
  std::unique_ptr<InputFile> file;  // null when `error` says why
  FileError error = FileError::kNone;
};

class System {
 public:
  virtual ~System() = default;
  virtual OpenResult openFile(const std::string& path) = 0;
  virtual OpenResult openStandardInput() = 0;
  // Creates or replaces the file with `bytes`: they are written under another name in the same
  // folder, which is then renamed to `path`, so that a link at `path` is replaced, never
  // followed, and a failed write leaves nothing behind.
  [[nodiscard]] virtual FileError writeFile(const std::string& path, std::string_view bytes) = 0;
  virtual bool exists(const std::string& path) = 0;
  // The file that `path` names (links followed), or nullopt when there is none.
  virtual std::optional<FileIdentity> identity(const std::string& path) = 0;
  [[nodiscard]] virtual FileError writeOut(std::string_view bytes) = 0;
  virtual void writeError(std::string_view bytes) = 0;
  // What `work` gives, run so that when memory runs out in it, even inside the big-number library,
  // only the work ends (nullopt then). `work` may throw std::bad_alloc.
  virtual std::optional<std::string> runApart(const std::function<std::string()>& work) = 0;
  // What is written on standard error, before the process ends with status 2, should the
  // big-number library run out of memory outside runApart from now on.
  virtual void setLastWords(std::string_view message) = 0;
};

// The standard output as main finds it.
struct TerminalInfo {
  bool isTerminal;
  Charset charset;  // of the locale
  int width;
  int height;
};

}  // namespace dados::grafico
