#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "results_file/file_system.h"
#include "results_file/lock_table.h"

namespace dados {
namespace {

void fillStatus(const struct stat& info, FileStatus& status) {
  status.isDirectory = S_ISDIR(info.st_mode);
  status.isRegularFile = S_ISREG(info.st_mode);
  status.permissions = info.st_mode & 07777;
  status.size = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
  status.device = static_cast<uint64_t>(info.st_dev);
  status.inode = static_cast<uint64_t>(info.st_ino);
}

// The whole file, from offset 0 to any length.
struct flock wholeFileLock() {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  return lock;
}

// The process that holds a process-owned lock on the file, or 0 when none does.
int processLockHolder(FileHandle handle) {
  struct flock held = wholeFileLock();
  if (::fcntl(handle, F_GETLK, &held) == 0 && held.l_type != F_UNLCK && held.l_pid > 0) {
    return held.l_pid;
  }
  return 0;
}

// The whole of a file that stat cannot size (a table of the kernel's), or as much as could be read.
std::string wholeFile(const char* path) {
  std::string text;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got > 0) {
      text.append(chunk, static_cast<size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(fd);
  return text;
}

// The process that holds a lock of the open file (flock) on it, as the kernel's table of locks
// names it, or 0 when that cannot be told. Read without streams: the programs carry the C++
// runtime in themselves, and the streams' locale machinery would double their size and start.
int openFileLockHolder(FileHandle handle) {
  struct stat info;
  if (::fstat(handle, &info) != 0) return 0;
  char device[32];
  std::snprintf(device, sizeof device, "%02x:%02x:", major(info.st_dev), minor(info.st_dev));
  const std::string file = device + std::to_string(info.st_ino);
  return flockHolderIn(wholeFile("/proc/locks"), file);
}

bool locksUnsupported(SystemError error) {
  return error == ENOLCK || error == EINVAL || error == EOPNOTSUPP;
}

}  // namespace

SystemError PosixFileSystem::currentDirectory(std::string& directory) {
  std::string buffer(PATH_MAX, '\0');
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return errno;
  buffer.resize(buffer.find('\0'));
  directory = std::move(buffer);
  return 0;
}

SystemError PosixFileSystem::statusOfPath(const std::string& path, FileStatus& status) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return errno;
  fillStatus(info, status);
  return 0;
}

SystemError PosixFileSystem::statusOfHandle(FileHandle handle, FileStatus& status) {
  struct stat info;
  if (::fstat(handle, &info) != 0) return errno;
  fillStatus(info, status);
  return 0;
}

SystemError PosixFileSystem::openReadWrite(const std::string& path, FinalLink link,
                                           FileHandle& handle) {
  const int noFollow = link == FinalLink::kRefuse ? O_NOFOLLOW : 0;
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | noFollow);
  if (fd < 0) return errno;
  handle = fd;
  return 0;
}

SystemError PosixFileSystem::createEmpty(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return errno;
  if (::close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

// Both kinds of lock, since a program that takes one kind is not kept out by the other. The lock of
// the open file comes first: where a file system emulates it with a process-owned lock (NFS), the
// process-owned lock taken next meets it as this process's own and is not refused for it. A
// refused process-owned lock tells who holds it; a refused lock of the open file does not, and the
// holder is looked up.
SystemError PosixFileSystem::lockExclusive(FileHandle handle, int& holder) {
  holder = 0;
  const bool openFileLocked = ::flock(handle, LOCK_EX | LOCK_NB) == 0;
  if (!openFileLocked) {
    const SystemError error = errno;
    if (error == EWOULDBLOCK) {
      holder = processLockHolder(handle);
      if (holder == 0) holder = openFileLockHolder(handle);
      return EAGAIN;
    }
    if (!locksUnsupported(error)) return error;
  }
  struct flock lock = wholeFileLock();
  if (::fcntl(handle, F_SETLK, &lock) == 0) return 0;
  const SystemError error = errno;
  if (error == EAGAIN || error == EACCES) {
    holder = processLockHolder(handle);
    if (openFileLocked && holder == ::getpid()) return 0;  // our own lock of the open file
    return error;
  }
  // The lock of the open file alone, where the file system has no process-owned locks.
  return openFileLocked && locksUnsupported(error) ? 0 : error;
}

SystemError PosixFileSystem::setWriteFlags(FileHandle handle, WriteFlags flags) {
  const int bits = (flags.atEnd ? O_APPEND : 0) | (flags.noWait ? O_NONBLOCK : 0);
  if (::fcntl(handle, F_SETFL, bits) != 0) return errno;
  return 0;
}

SystemError PosixFileSystem::readAt(FileHandle handle, uint64_t offset, std::span<uint8_t> into,
                                    size_t& got) {
  const ssize_t n = ::pread(handle, into.data(), into.size(), static_cast<off_t>(offset));
  if (n < 0) return errno;
  got = static_cast<size_t>(n);
  return 0;
}

SystemError PosixFileSystem::seek(FileHandle handle, uint64_t offset) {
  if (::lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0) return errno;
  return 0;
}

SystemError PosixFileSystem::position(FileHandle handle, uint64_t& offset) {
  const off_t at = ::lseek(handle, 0, SEEK_CUR);
  if (at < 0) return errno;
  offset = static_cast<uint64_t>(at);
  return 0;
}

SystemError PosixFileSystem::truncate(FileHandle handle, uint64_t size) {
  if (::ftruncate(handle, static_cast<off_t>(size)) != 0) return errno;
  return 0;
}

SystemError PosixFileSystem::write(FileHandle handle, std::span<const uint8_t> bytes,
                                   size_t& written) {
  const ssize_t n = ::write(handle, bytes.data(), bytes.size());
  if (n < 0) return errno;
  written = static_cast<size_t>(n);
  return 0;
}

SystemError PosixFileSystem::close(FileHandle handle) {
  // On Linux the descriptor is released even when close reports EINTR; retrying could close
  // another.
  if (::close(handle) != 0 && errno != EINTR) return errno;
  return 0;
}

SystemError PosixFileSystem::unlink(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return errno;
  return 0;
}

SystemError PosixFileSystem::listDirectory(const std::string& directory,
                                           std::vector<std::string>& names) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), ::closedir);
  if (!dir) return errno;
  names.clear();
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) return errno;
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
}

SystemError PosixFileSystem::pause(std::chrono::milliseconds duration) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(duration - seconds);
  const timespec wait{static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
  if (::nanosleep(&wait, nullptr) != 0) return errno;
  return 0;
}

}  // namespace dados
