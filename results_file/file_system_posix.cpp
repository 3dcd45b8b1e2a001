#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>

#include "results_file/file_system.h"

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

SystemError PosixFileSystem::openReadWrite(const std::string& path, FileHandle& handle) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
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

// A process-owned (classic) lock: unlike a lock of the open file, a refused one tells who holds
// it. It is released when the process closes any handle of the file; a run holds one per file.
SystemError PosixFileSystem::lockExclusive(FileHandle handle, int& holder) {
  struct flock lock = wholeFileLock();
  if (::fcntl(handle, F_SETLK, &lock) == 0) return 0;
  const SystemError error = errno;
  holder = 0;
  if (error == EAGAIN || error == EACCES) {
    struct flock held = wholeFileLock();
    if (::fcntl(handle, F_GETLK, &held) == 0 && held.l_type != F_UNLCK && held.l_pid > 0) {
      holder = held.l_pid;
    }
  }
  return error;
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

}  // namespace dados
