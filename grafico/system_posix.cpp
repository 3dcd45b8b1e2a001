#include "grafico/system_posix.h"

#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <new>

#include "counting/count_allocation.h"

namespace dados::grafico {
namespace {

constexpr size_t kReadChunk = 1 << 16;
constexpr mode_t kNewFileMode = 0666;
constexpr std::string_view kTemporarySuffix = ".XXXXXX";  // mkstemp's template
constexpr int kDefaultWidth = 80;
constexpr int kDefaultHeight = 24;
constexpr int kApartFailed = 1;  // a child's status when its work could not be done

// What the big-number library's exhaustion handler writes and the status it ends with: the
// statics of this unit, as the library calls the handler with no context.
const std::string* lastWords = nullptr;
int lastWordsStatus = 0;

[[noreturn]] void endWithLastWords() {
  if (lastWords != nullptr) {
    // The last thing the process does: a failed write has no one left to tell. (A cast to void
    // does not quiet the unused-result warning of a fortified write.)
    [[maybe_unused]] const ssize_t written =
        ::write(STDERR_FILENO, lastWords->data(), lastWords->size());
  }
  ::_exit(lastWordsStatus);
}

FileError fileErrorOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return FileError::kNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return FileError::kPermissionDenied;
    case EISDIR:
      return FileError::kIsDirectory;
    case ENOSPC:
    case EDQUOT:
      return FileError::kNoSpace;
    default:
      return FileError::kOther;
  }
}

// Writes everything; the first error, or 0.
int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return 0;
}

// Everything up to the end, or nullopt on an error.
std::optional<std::string> readAll(int fd) {
  std::string bytes;
  char buffer[kReadChunk];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return bytes;
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

FileIdentity identityOf(const struct stat& status) {
  return FileIdentity{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

class FdInput final : public InputFile {
 public:
  // `owned`: the descriptor is closed with the object.
  FdInput(int fd, bool owned, FileIdentity identity)
      : fd_(fd), owned_(owned), identity_(identity) {}
  ~FdInput() override {
    if (owned_) ::close(fd_);
  }
  FdInput(const FdInput&) = delete;
  FdInput& operator=(const FdInput&) = delete;

  std::string_view read() override {
    while (error_ == FileError::kNone) {
      const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
      if (got >= 0) return std::string_view(buffer_.data(), static_cast<size_t>(got));
      if (errno != EINTR) error_ = fileErrorOf(errno);
    }
    return {};
  }
  FileError error() const override { return error_; }
  FileIdentity identity() const override { return identity_; }

 private:
  int fd_;
  bool owned_;
  FileIdentity identity_;
  std::array<char, kReadChunk> buffer_;
  FileError error_ = FileError::kNone;
};

// A positive number from the environment, or `otherwise`.
int environmentSize(const char* name, int otherwise) {
  const char* text = std::getenv(name);
  if (text == nullptr) return otherwise;
  const int value = std::atoi(text);
  return value > 0 ? value : otherwise;
}

}  // namespace

OpenResult PosixSystem::openFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return OpenResult{nullptr, fileErrorOf(errno)};
  struct stat status;
  FileError error = FileError::kNone;
  if (::fstat(fd, &status) != 0) {
    error = fileErrorOf(errno);
  } else if (S_ISDIR(status.st_mode)) {
    error = FileError::kIsDirectory;
  }
  if (error != FileError::kNone) {
    ::close(fd);
    return OpenResult{nullptr, error};
  }
  try {
    return OpenResult{std::make_unique<FdInput>(fd, true, identityOf(status)), FileError::kNone};
  } catch (const std::bad_alloc&) {
    ::close(fd);
    throw;
  }
}

OpenResult PosixSystem::openStandardInput() {
  struct stat status;
  if (::fstat(STDIN_FILENO, &status) != 0) return OpenResult{nullptr, fileErrorOf(errno)};
  return OpenResult{std::make_unique<FdInput>(STDIN_FILENO, false, identityOf(status)),
                    FileError::kNone};
}

FileError PosixSystem::writeFile(const std::string& path, std::string_view bytes) {
  std::string temporary = path + std::string(kTemporarySuffix);
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return fileErrorOf(errno);
  // mkstemp makes the file for its owner alone; a new file gets what the umask leaves.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  int error = ::fchmod(fd, kNewFileMode & ~mask) == 0 ? 0 : errno;
  if (error == 0) error = writeAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error == 0 ? FileError::kNone : fileErrorOf(error);
}

bool PosixSystem::exists(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0;
}

std::optional<FileIdentity> PosixSystem::identity(const std::string& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return identityOf(status);
}

FileError PosixSystem::writeOut(std::string_view bytes) {
  const int error = writeAll(STDOUT_FILENO, bytes);
  return error == 0 ? FileError::kNone : fileErrorOf(error);
}

void PosixSystem::writeError(std::string_view bytes) { (void)writeAll(STDERR_FILENO, bytes); }

std::optional<std::string> PosixSystem::runApart(const std::function<std::string()>& work) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    return std::nullopt;
  }
  if (child == 0) {
    // The parent tells of a failure here; the child has no last words.
    lastWords_.clear();
    ::close(ends[0]);
    int status = kApartFailed;
    try {
      const std::string bytes = work();
      status = writeAll(ends[1], bytes) == 0 ? 0 : kApartFailed;
    } catch (const std::bad_alloc&) {
    }
    ::_exit(status);
  }
  ::close(ends[1]);
  std::optional<std::string> bytes;
  try {
    bytes = readAll(ends[0]);
  } catch (const std::bad_alloc&) {
    // No room here for what the child gives: it is stopped.
    ::kill(child, SIGKILL);
  }
  ::close(ends[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) bytes.reset();
  return bytes;
}

void PosixSystem::setLastWords(std::string_view message) { lastWords_ = message; }

void PosixSystem::stopForLackOfMemory(int status) {
  lastWords = &lastWords_;
  lastWordsStatus = status;
  useCountAllocation(endWithLastWords);
}

void occupyClosedStandardStreams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Open for the other direction, so that every transfer fails.
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (opened < 0 || opened == fd) continue;
    ::dup2(opened, fd);
    ::close(opened);
  }
}

TerminalInfo queryTerminal() {
  std::setlocale(LC_CTYPE, "");
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  TerminalInfo info{::isatty(STDOUT_FILENO) == 1, utf8 ? Charset::kUtf8 : Charset::kAscii,
                    environmentSize("COLUMNS", kDefaultWidth),
                    environmentSize("LINES", kDefaultHeight)};
  struct winsize size;
  if (info.isTerminal && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 &&
      size.ws_row > 0) {
    info.width = size.ws_col;
    info.height = size.ws_row;
  }
  return info;
}

}  // namespace dados::grafico
