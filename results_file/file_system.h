// The file system as the results file needs it.
//
// A small interface over the operating system's files: the current directory, the status of a path
// or an open handle, opening an existing file for reading and writing, creating an empty file,
// locking an open file, reading at an offset, writing at the current position or at the end,
// moving and telling the position, cutting a file, closing, deleting and listing a directory, and
// the pause between two tries of a lock. Every call makes one system call (two for createEmpty:
// create and close; two for a lock, the lock of the open file and the process's lock, and a look
// at who holds it when it is refused) and reports its outcome as a SystemError: 0 for success, else
// the errno value. Nothing here retries or loops over partial transfers (the followed file, the
// block writer and the channel table do that, so a fake can inject partial reads and writes, EINTR
// and failures at any call), and nothing turns an errno into a message (fileErrorCode in
// results_file/file_error_code.h does).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dados {

// 0 for success, else the errno value of the failure.
using SystemError = int;

// An open file of the operating system (a file descriptor).
using FileHandle = int;

// The permission bits that let someone write, or read, a file.
inline constexpr uint32_t kAnyWritePermission = 0222;
inline constexpr uint32_t kAnyReadPermission = 0444;

// What the results file needs to know about a file.
struct FileStatus {
  bool isDirectory = false;
  bool isRegularFile = false;
  uint32_t permissions = 0;  // the permission bits, 07777 at most
  uint64_t size = 0;
  // Which file it is: two statuses with the same device and inode are the same file.
  uint64_t device = 0;
  uint64_t inode = 0;

  bool sameFileAs(const FileStatus& other) const {
    return device == other.device && inode == other.inode;
  }
  // Read-only: the permission bits grant write to nobody.
  bool grantsNoWrite() const { return (permissions & kAnyWritePermission) == 0; }
  // Only write access obtainable: the permission bits grant read to nobody.
  bool grantsNoRead() const { return (permissions & kAnyReadPermission) == 0; }
};

// What opening a path does with a symbolic link as its last component.
enum class FinalLink : uint8_t {
  kFollow,  // the file it points to is opened
  kRefuse,  // the open fails with ELOOP
};

// How writes to an open file behave.
struct WriteFlags {
  bool atEnd = false;   // every write goes to the end of the file as it is then, atomically
  bool noWait = false;  // a write that would wait (a full pipe, a stopped terminal) fails instead
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The absolute path of the current directory, read now.
  [[nodiscard]] virtual SystemError currentDirectory(std::string& directory) = 0;

  // The status of the file a path names, links followed.
  [[nodiscard]] virtual SystemError statusOfPath(const std::string& path, FileStatus& status) = 0;
  [[nodiscard]] virtual SystemError statusOfHandle(FileHandle handle, FileStatus& status) = 0;

  // Opens an existing file for reading and writing at offset 0; ENOENT when it does not exist.
  [[nodiscard]] virtual SystemError openReadWrite(const std::string& path, FinalLink link,
                                                  FileHandle& handle) = 0;

  // Creates an empty file with the ordinary permissions (0666 less the umask) and closes it at
  // once; EEXIST when something of that name is already there.
  [[nodiscard]] virtual SystemError createEmpty(const std::string& path) = 0;

  // Takes the exclusive advisory locks of the whole open file, both kinds that programs use (the
  // lock of the open file and the lock of the process), held until the handle is closed, without
  // waiting. EAGAIN or EACCES when another process holds a lock of either kind on it; holder is
  // then its process id, or 0 when that cannot be told. A file system that supports only one kind
  // gets that one; ENOLCK, EINVAL or EOPNOTSUPP when it supports neither.
  [[nodiscard]] virtual SystemError lockExclusive(FileHandle handle, int& holder) = 0;

  // Sets how later writes to the handle behave.
  [[nodiscard]] virtual SystemError setWriteFlags(FileHandle handle, WriteFlags flags) = 0;

  // Reads up to into.size() bytes at offset without moving the file position; got 0 at the end.
  [[nodiscard]] virtual SystemError readAt(FileHandle handle, uint64_t offset,
                                           std::span<uint8_t> into, size_t& got) = 0;

  // Sets the file position.
  [[nodiscard]] virtual SystemError seek(FileHandle handle, uint64_t offset) = 0;

  // The file position; after a write at the end (WriteFlags::atEnd), where that write ended.
  [[nodiscard]] virtual SystemError position(FileHandle handle, uint64_t& offset) = 0;

  // Cuts the open file to size bytes.
  [[nodiscard]] virtual SystemError truncate(FileHandle handle, uint64_t size) = 0;

  // One write at the file position (at the end with WriteFlags::atEnd); written may be less than
  // bytes.size().
  [[nodiscard]] virtual SystemError write(FileHandle handle, std::span<const uint8_t> bytes,
                                          size_t& written) = 0;

  // Closes the handle; it is gone afterwards whatever the result.
  [[nodiscard]] virtual SystemError close(FileHandle handle) = 0;

  // Deletes the directory entry of a file.
  [[nodiscard]] virtual SystemError unlink(const std::string& path) = 0;

  // The names in a directory, "." and ".." left out, in no particular order.
  [[nodiscard]] virtual SystemError listDirectory(const std::string& directory,
                                                  std::vector<std::string>& names) = 0;

  // Waits for the duration (between two tries of a lock); EINTR when a signal ended it early.
  [[nodiscard]] virtual SystemError pause(std::chrono::milliseconds duration) = 0;
};

// The file system of this process.
class PosixFileSystem : public FileSystem {
 public:
  SystemError currentDirectory(std::string& directory) override;
  SystemError statusOfPath(const std::string& path, FileStatus& status) override;
  SystemError statusOfHandle(FileHandle handle, FileStatus& status) override;
  SystemError openReadWrite(const std::string& path, FinalLink link, FileHandle& handle) override;
  SystemError createEmpty(const std::string& path) override;
  SystemError lockExclusive(FileHandle handle, int& holder) override;
  SystemError setWriteFlags(FileHandle handle, WriteFlags flags) override;
  SystemError readAt(FileHandle handle, uint64_t offset, std::span<uint8_t> into,
                     size_t& got) override;
  SystemError seek(FileHandle handle, uint64_t offset) override;
  SystemError position(FileHandle handle, uint64_t& offset) override;
  SystemError truncate(FileHandle handle, uint64_t size) override;
  SystemError write(FileHandle handle, std::span<const uint8_t> bytes, size_t& written) override;
  SystemError close(FileHandle handle) override;
  SystemError unlink(const std::string& path) override;
  SystemError listDirectory(const std::string& directory, std::vector<std::string>& names) override;
  SystemError pause(std::chrono::milliseconds duration) override;
};

}  // namespace dados
