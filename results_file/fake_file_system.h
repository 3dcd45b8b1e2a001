// A file system for tests: the real one underneath, with a record of every call and failures on
// command.
//
// Calls go to the wrapped file system (normally a PosixFileSystem over a temporary directory), so
// files really exist and can be inspected. On top of that the fake can report a chosen current
// directory, fail the Nth call of an operation with a chosen errno, store at most a few bytes per
// write and read at most a few per read (partial transfers), interrupt writes with EINTR, fail the
// Nth call of any operation, and run a test's action before a chosen call. A failed call does
// nothing, except close, which closes the real handle and then reports the failure (as Linux does).
// A pause between two tries of a lock returns at once.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "results_file/file_system.h"

namespace dados {

enum class FileOperation {
  kCurrentDirectory,
  kStatusOfPath,
  kStatusOfHandle,
  kOpenReadWrite,
  kCreateEmpty,
  kLockExclusive,
  kSetWriteFlags,
  kReadAt,
  kSeek,
  kPosition,
  kTruncate,
  kWrite,
  kClose,
  kUnlink,
  kListDirectory,
  kPause,
};

class FakeFileSystem : public FileSystem {
 public:
  // REQUIRES: real outlives the fake.
  explicit FakeFileSystem(FileSystem& real);

  // currentDirectory() answers this directory instead of the process's own.
  void setCurrentDirectory(std::string directory) { currentDirectory_ = std::move(directory); }

  // The nth call (counted from 1 over the fake's life) of the operation fails with error.
  void failCall(FileOperation operation, int nth, SystemError error);

  // The nth call of any operation (counted from 1 over all operations together) fails with error.
  void failNthCall(int nth, SystemError error) {
    failAtAnyCall_ = nth;
    anyCallError_ = error;
  }

  // Calls made so far of all operations together, failed ones included.
  int allCalls() const { return allCalls_; }

  // Runs action just before the nth call of the operation does anything (a test's foreign writer).
  void beforeCall(FileOperation operation, int nth, std::function<void()> action);

  // Every write stores at most this many bytes.
  void limitWriteSize(size_t bytes) { writeLimit_ = bytes; }

  // Every read gets at most this many bytes.
  void limitReadSize(size_t bytes) { readLimit_ = bytes; }

  // The next count writes fail with EINTR before anything is stored.
  void interruptWrites(int count) { interruptedWrites_ = count; }

  // Calls made so far of one operation, failed ones included.
  int calls(FileOperation operation) const;

  // Calls of one operation that succeeded.
  int successes(FileOperation operation) const;

  // The sizes asked for by every write that reached the real file system, in order.
  const std::vector<size_t>& writeSizes() const { return writeSizes_; }

  // The paths handed to unlink, in order, failed ones included.
  const std::vector<std::string>& unlinkedPaths() const { return unlinkedPaths_; }

  // How each open treated a final symbolic link, in order, failed ones included.
  const std::vector<FinalLink>& openLinkRules() const { return openLinkRules_; }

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

 private:
  // Counts the call and answers the failure planned for it, if any.
  SystemError plannedFailure(FileOperation operation);
  // Counts a success of the operation and passes the result on.
  SystemError counted(FileOperation operation, SystemError result);

  FileSystem& real_;
  std::optional<std::string> currentDirectory_;
  std::map<FileOperation, int> calls_;
  std::map<FileOperation, int> successes_;
  std::map<std::pair<FileOperation, int>, SystemError> failures_;
  std::map<std::pair<FileOperation, int>, std::function<void()>> actions_;
  int allCalls_ = 0;
  int failAtAnyCall_ = 0;
  SystemError anyCallError_ = 0;
  std::optional<size_t> writeLimit_;
  std::optional<size_t> readLimit_;
  int interruptedWrites_ = 0;
  std::vector<size_t> writeSizes_;
  std::vector<std::string> unlinkedPaths_;
  std::vector<FinalLink> openLinkRules_;
};

}  // namespace dados
