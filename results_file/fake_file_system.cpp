/*
 * Wraps a real file system so that chosen calls can be made to fail, fall short or trigger an
 * action, while the rest reach the real one. Each operation first passes through plannedFailure,
 * which counts the call and may supply an error; otherwise the request is normally forwarded and
 * its result goes through counted, which tallies successes. Failures and actions are keyed by
 * operation and call number, so they must be registered before the call they target. The wrapped
 * file system is held by reference and must outlive this object.
 */
#include "results_file/fake_file_system.h"

#include <algorithm>
#include <cerrno>

namespace dados {

FakeFileSystem::FakeFileSystem(FileSystem& real) : real_(real) {}

// Call numbers start at 1 and count from construction, not from this registration. With kWrite, 2
// and EIO, the first write goes through and the second returns EIO, leaving calls at 2 and
// successes at 1. Registering the same pair again replaces the earlier error.
void FakeFileSystem::failCall(FileOperation operation, int nth, SystemError error) {
  failures_[{operation, nth}] = error;
}

// Includes calls that failed, since counting happens before the outcome is known.
int FakeFileSystem::calls(FileOperation operation) const {
  const auto found = calls_.find(operation);
  return found == calls_.end() ? 0 : found->second;
}

int FakeFileSystem::successes(FileOperation operation) const {
  const auto found = successes_.find(operation);
  return found == successes_.end() ? 0 : found->second;
}

// Passes the result through unchanged, so callers can wrap a return expression in it.
SystemError FakeFileSystem::counted(FileOperation operation, SystemError result) {
  if (result == 0) ++successes_[operation];
  return result;
}

void FakeFileSystem::beforeCall(FileOperation operation, int nth, std::function<void()> action) {
  actions_[{operation, nth}] = std::move(action);
}

// Must run exactly once per operation call, because each run advances the counters that decide
// which call is hit. Zero means no failure is planned.
SystemError FakeFileSystem::plannedFailure(FileOperation operation) {
  const int nth = ++calls_[operation];
  if (const auto action = actions_.find({operation, nth}); action != actions_.end()) {
    // Runs before any error is chosen, so the action takes place even when this same call then
    // fails.
    action->second();
  }
  // Counts across all operations together, and takes precedence over a failure registered for this
  // operation's own call number.
  if (++allCalls_ == failAtAnyCall_) return anyCallError_;
  const auto found = failures_.find({operation, nth});
  return found == failures_.end() ? 0 : found->second;
}

SystemError FakeFileSystem::currentDirectory(std::string& directory) {
  if (const SystemError error = plannedFailure(FileOperation::kCurrentDirectory)) return error;
  if (currentDirectory_) {
    directory = *currentDirectory_;
    return counted(FileOperation::kCurrentDirectory, 0);
  }
  return counted(FileOperation::kCurrentDirectory, real_.currentDirectory(directory));
}

SystemError FakeFileSystem::statusOfPath(const std::string& path, FileStatus& status) {
  if (const SystemError error = plannedFailure(FileOperation::kStatusOfPath)) return error;
  return counted(FileOperation::kStatusOfPath, real_.statusOfPath(path, status));
}

SystemError FakeFileSystem::statusOfHandle(FileHandle handle, FileStatus& status) {
  if (const SystemError error = plannedFailure(FileOperation::kStatusOfHandle)) return error;
  return counted(FileOperation::kStatusOfHandle, real_.statusOfHandle(handle, status));
}

SystemError FakeFileSystem::openReadWrite(const std::string& path, FinalLink link,
                                          FileHandle& handle) {
  // Recorded ahead of the failure check, so refused opens appear too.
  openLinkRules_.push_back(link);
  if (const SystemError error = plannedFailure(FileOperation::kOpenReadWrite)) return error;
  return counted(FileOperation::kOpenReadWrite, real_.openReadWrite(path, link, handle));
}

SystemError FakeFileSystem::createEmpty(const std::string& path) {
  if (const SystemError error = plannedFailure(FileOperation::kCreateEmpty)) return error;
  return counted(FileOperation::kCreateEmpty, real_.createEmpty(path));
}

SystemError FakeFileSystem::lockExclusive(FileHandle handle, int& holder) {
  if (const SystemError error = plannedFailure(FileOperation::kLockExclusive)) {
    // The real lock is never tried here, so the output is set explicitly rather than left with the
    // caller's old value.
    holder = 0;
    return error;
  }
  return counted(FileOperation::kLockExclusive, real_.lockExclusive(handle, holder));
}

SystemError FakeFileSystem::setWriteFlags(FileHandle handle, WriteFlags flags) {
  if (const SystemError error = plannedFailure(FileOperation::kSetWriteFlags)) return error;
  return counted(FileOperation::kSetWriteFlags, real_.setWriteFlags(handle, flags));
}

SystemError FakeFileSystem::readAt(FileHandle handle, uint64_t offset, std::span<uint8_t> into,
                                   size_t& got) {
  if (const SystemError error = plannedFailure(FileOperation::kReadAt)) return error;
  // Shrinks the request to produce a short read: a 10-byte buffer with a limit of 4 asks the real
  // file system for at most 4 bytes.
  if (readLimit_) into = into.first(std::min(into.size(), *readLimit_));
  return counted(FileOperation::kReadAt, real_.readAt(handle, offset, into, got));
}

SystemError FakeFileSystem::seek(FileHandle handle, uint64_t offset) {
  if (const SystemError error = plannedFailure(FileOperation::kSeek)) return error;
  return counted(FileOperation::kSeek, real_.seek(handle, offset));
}

SystemError FakeFileSystem::position(FileHandle handle, uint64_t& offset) {
  if (const SystemError error = plannedFailure(FileOperation::kPosition)) return error;
  return counted(FileOperation::kPosition, real_.position(handle, offset));
}

SystemError FakeFileSystem::truncate(FileHandle handle, uint64_t size) {
  if (const SystemError error = plannedFailure(FileOperation::kTruncate)) return error;
  return counted(FileOperation::kTruncate, real_.truncate(handle, size));
}

SystemError FakeFileSystem::write(FileHandle handle, std::span<const uint8_t> bytes,
                                  size_t& written) {
  if (const SystemError error = plannedFailure(FileOperation::kWrite)) return error;
  // Interrupted writes use up a call number but reach neither the file nor writeSizes_. A planned
  // failure returns earlier and leaves this countdown untouched.
  if (interruptedWrites_ > 0) {
    --interruptedWrites_;
    return EINTR;
  }
  // Keeps the size the caller asked for, before the limit cuts it: 10 bytes with a limit of 4
  // records 10 and forwards 4.
  writeSizes_.push_back(bytes.size());
  if (writeLimit_) bytes = bytes.first(std::min(bytes.size(), *writeLimit_));
  return counted(FileOperation::kWrite, real_.write(handle, bytes, written));
}

SystemError FakeFileSystem::close(FileHandle handle) {
  const SystemError error = plannedFailure(FileOperation::kClose);
  // Closes the real handle even when a failure is planned, so an injected error doesn't leak it.
  // The planned error wins over the real result.
  const SystemError real = real_.close(handle);
  return counted(FileOperation::kClose, error ? error : real);
}

SystemError FakeFileSystem::unlink(const std::string& path) {
  // Logs the attempt, whether or not the removal succeeds.
  unlinkedPaths_.push_back(path);
  if (const SystemError error = plannedFailure(FileOperation::kUnlink)) return error;
  return counted(FileOperation::kUnlink, real_.unlink(path));
}

SystemError FakeFileSystem::listDirectory(const std::string& directory,
                                          std::vector<std::string>& names) {
  if (const SystemError error = plannedFailure(FileOperation::kListDirectory)) return error;
  return counted(FileOperation::kListDirectory, real_.listDirectory(directory, names));
}

// Returns at once without waiting, so retry loops run at full speed while their pauses are still
// counted.
SystemError FakeFileSystem::pause(std::chrono::milliseconds) {
  if (const SystemError error = plannedFailure(FileOperation::kPause)) return error;
  return counted(FileOperation::kPause, 0);
}

}  // namespace dados
