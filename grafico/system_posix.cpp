#include "grafico/system_posix.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace dados::grafico {
namespace {

constexpr size_t kReadChunk = 1 << 16;
constexpr mode_t kNewFileMode = 0666;
constexpr int kDefaultWidth = 80;
constexpr int kDefaultHeight = 24;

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

ReadResult readAll(int fd) {
  ReadResult result;
  char buffer[kReadChunk];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return result;
    if (got < 0) {
      if (errno == EINTR) continue;
      result.error = fileErrorOf(errno);
      return result;
    }
    result.bytes.append(buffer, static_cast<size_t>(got));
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

// A positive number from the environment, or `otherwise`.
int environmentSize(const char* name, int otherwise) {
  const char* text = std::getenv(name);
  if (text == nullptr) return otherwise;
  const int value = std::atoi(text);
  return value > 0 ? value : otherwise;
}

}  // namespace

ReadResult PosixSystem::readFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ReadResult{"", fileErrorOf(errno)};
  struct stat status;
  ReadResult result;
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    result.error = FileError::kIsDirectory;
  } else {
    result = readAll(fd);
  }
  ::close(fd);
  return result;
}

ReadResult PosixSystem::readStandardInput() { return readAll(STDIN_FILENO); }

FileError PosixSystem::writeFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
  if (fd < 0) return fileErrorOf(errno);
  int error = writeAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  return error == 0 ? FileError::kNone : fileErrorOf(error);
}

bool PosixSystem::exists(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0;
}

bool PosixSystem::sameFile(const std::string& a, const std::string& b) {
  struct stat first;
  struct stat second;
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void PosixSystem::writeOut(std::string_view bytes) { (void)writeAll(STDOUT_FILENO, bytes); }

void PosixSystem::writeError(std::string_view bytes) { (void)writeAll(STDERR_FILENO, bytes); }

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
