// The file system as the results file needs it.
//
// A small interface over the operating system's files: the current directory, the status of a path
// or an open handle, opening an existing file for reading and writing, creating an empty file,
// reading at an offset, writing at the current position, moving that position, closing, deleting
// and listing a directory. Every call makes one system call (two for createEmpty: create and close)
// and reports its outcome as a SystemError: 0 for success, else the errno value. Nothing here
// retries, loops over partial transfers or turns an errno into a message; the channel table does
// that, so a fake can inject partial writes, EINTR and failures at any call.
#pragma once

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

// What the channel table needs to know about a file.
struct FileStatus {
  bool isDirectory = false;
  bool isRegularFile = false;
  uint32_t permissions = 0;  // the permission bits, 07777 at most
  uint64_t size = 0;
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
  [[nodiscard]] virtual SystemError openReadWrite(const std::string& path, FileHandle& handle) = 0;

  // Creates an empty file with the ordinary permissions (0666 less the umask) and closes it at
  // once; EEXIST when something of that name is already there.
  [[nodiscard]] virtual SystemError createEmpty(const std::string& path) = 0;

  // Reads up to into.size() bytes at offset without moving the file position; got 0 at the end.
  [[nodiscard]] virtual SystemError readAt(FileHandle handle, uint64_t offset,
                                           std::span<uint8_t> into, size_t& got) = 0;

  // Sets the file position.
  [[nodiscard]] virtual SystemError seek(FileHandle handle, uint64_t offset) = 0;

  // One write at the file position; written may be less than bytes.size().
  [[nodiscard]] virtual SystemError write(FileHandle handle, std::span<const uint8_t> bytes,
                                          size_t& written) = 0;

  // Closes the handle; it is gone afterwards whatever the result.
  [[nodiscard]] virtual SystemError close(FileHandle handle) = 0;

  // Deletes the directory entry of a file.
  [[nodiscard]] virtual SystemError unlink(const std::string& path) = 0;

  // The names in a directory, "." and ".." left out, in no particular order.
  [[nodiscard]] virtual SystemError listDirectory(const std::string& directory,
                                                  std::vector<std::string>& names) = 0;
};

// The file system of this process.
class PosixFileSystem : public FileSystem {
 public:
  SystemError currentDirectory(std::string& directory) override;
  SystemError statusOfPath(const std::string& path, FileStatus& status) override;
  SystemError statusOfHandle(FileHandle handle, FileStatus& status) override;
  SystemError openReadWrite(const std::string& path, FileHandle& handle) override;
  SystemError createEmpty(const std::string& path) override;
  SystemError readAt(FileHandle handle, uint64_t offset, std::span<uint8_t> into,
                     size_t& got) override;
  SystemError seek(FileHandle handle, uint64_t offset) override;
  SystemError write(FileHandle handle, std::span<const uint8_t> bytes, size_t& written) override;
  SystemError close(FileHandle handle) override;
  SystemError unlink(const std::string& path) override;
  SystemError listDirectory(const std::string& directory, std::vector<std::string>& names) override;
};

}  // namespace dados
