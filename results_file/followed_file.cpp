#include "results_file/followed_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <span>
#include <utility>

#include "results_file/file_error_code.h"
#include "stops/fatal_error.h"

namespace dados {
namespace {

// Closes a handle when its scope ends, unless it was kept.
class HandleGuard {
 public:
  HandleGuard(FileSystem& fs, FileHandle handle) : fs_(fs), handle_(handle) {}
  ~HandleGuard() {
    if (handle_ >= 0) (void)fs_.close(handle_);
  }
  HandleGuard(const HandleGuard&) = delete;
  HandleGuard& operator=(const HandleGuard&) = delete;
  FileHandle keep() { return std::exchange(handle_, -1); }

 private:
  FileSystem& fs_;
  FileHandle handle_;
};

// The answer of FileSystem::lockExclusive when another process holds a lock on the file.
bool heldByAnotherProcess(SystemError error) { return error == EAGAIN || error == EACCES; }

// The append position of an open file of this size.
[[nodiscard]] SystemError findAppendPosition(const FollowContext& context, FileHandle handle,
                                             uint64_t size, uint64_t& position) {
  position = 0;
  if (size == 0) return 0;
  const uint64_t start = size > kAppendScanLength ? size - kAppendScanLength : 0;
  std::array<uint8_t, kAppendScanLength> tail;
  const size_t wanted = static_cast<size_t>(size - start);
  size_t have = 0;
  while (have < wanted) {
    size_t got = 0;
    const SystemError error = retryInterrupted(context.termination, [&] {
      return context.fs.readAt(handle, start + have, std::span(tail).subspan(have, wanted - have),
                               got);
    });
    if (error) return error;
    if (got == 0) break;  // the file shrank meanwhile
    have += got;
  }
  const auto* mark = std::find(tail.data(), tail.data() + have, kEndOfFileMark);
  position = mark == tail.data() + have ? size : start + (mark - tail.data());
  return 0;
}

// Makes the next write go to position: at the end when that is the end of a regular file, else at
// position (a device or pipe has no position to set); flags is what the handle has now, updated.
[[nodiscard]] SystemError placeWrites(const FollowContext& context, FileHandle handle,
                                      uint64_t position, uint64_t size, bool regular, bool noWait,
                                      WriteFlags& flags) {
  const bool atEnd = regular && position >= size;
  if (atEnd != flags.atEnd || noWait != flags.noWait) {
    const WriteFlags wanted{atEnd, noWait};
    if (const SystemError error = retryInterrupted(
            context.termination, [&] { return context.fs.setWriteFlags(handle, wanted); })) {
      return error;
    }
    flags = wanted;
  }
  if (atEnd || !regular) return 0;
  return retryInterrupted(context.termination, [&] { return context.fs.seek(handle, position); });
}

// Takes the file's locks; after a replacement another process's lock is waited for, a few tries.
[[nodiscard]] SystemError lockFile(const FollowContext& context, FileHandle handle, Opening opening,
                                   int& holder) {
  int triesLeft = opening == Opening::kAfterReplaced && !context.noWait ? kReplacementLockTries : 0;
  for (;;) {
    const SystemError locked = retryInterrupted(
        context.termination, [&] { return context.fs.lockExclusive(handle, holder); });
    if (!heldByAnotherProcess(locked) || triesLeft-- == 0) return locked;
    if (const SystemError paused = retryInterrupted(
            context.termination, [&] { return context.fs.pause(kLockRetryInterval); })) {
      return paused;
    }
  }
}

}  // namespace

FollowedFile FollowedFile::open(std::string path, const FollowContext& context, Opening opening) {
  FileSystem& fs = context.fs;
  const auto retried = [&context](auto call) {
    return retryInterrupted(context.termination, call);
  };
  const FinalLink link = opening == Opening::kAtStart ? FinalLink::kFollow : FinalLink::kRefuse;
  FileHandle handle = -1;
  if (SystemError error = retried([&] { return fs.openReadWrite(path, link, handle); })) {
    if (error != ENOENT) throwIfFileError(error, FileStep::kOpen);
    error = retried([&] { return fs.createEmpty(path); });
    if (error != EEXIST) throwIfFileError(error, FileStep::kOpen);
    throwIfFileError(retried([&] { return fs.openReadWrite(path, link, handle); }),
                     FileStep::kOpenCreated);
  }
  HandleGuard guard(fs, handle);

  // The mode bits decide, not the system's answer, so that the rule holds for every user.
  FollowedFile file;
  throwIfFileError(retried([&] { return fs.statusOfHandle(handle, file.status); }),
                   FileStep::kOpen);
  if (file.status.isDirectory || file.status.grantsNoWrite() || file.status.grantsNoRead()) {
    throw FatalError(ErrorCode::kPathFileAccessError);
  }
  // A device or pipe is shared as it is: a lock there would keep out runs in other directories.
  if (file.isRegular()) {
    int holder = 0;
    const SystemError locked = lockFile(context, handle, opening, holder);
    if (heldByAnotherProcess(locked)) context.refusingLockHolder = holder;
    throwIfFileError(locked, FileStep::kLock);
  }
  SystemError error = 0;
  if (file.isRegular()) {
    error = findAppendPosition(context, handle, file.status.size, file.position);
  }
  if (error == 0) {
    error = placeWrites(context, handle, file.position, file.status.size, file.isRegular(),
                        context.noWait, file.flags);
  }
  throwIfFileError(error, FileStep::kOpen);
  file.path = std::move(path);
  file.handle = guard.keep();
  return file;
}

void FollowedFile::follow(const FollowContext& context) {
  FileStatus now;
  const SystemError error =
      retryInterrupted(context.termination, [&] { return context.fs.statusOfPath(path, now); });
  if (error == ENOENT || (error == 0 && !now.sameFileAs(status))) {
    // Replaced or removed: the path is opened again.
    const SystemError closed = context.fs.close(handle);
    handle = -1;
    if (closed != EINTR) throwIfFileError(closed, FileStep::kWrite);
    *this = open(path, context, Opening::kAfterReplaced);
    return;
  }
  throwIfFileError(error, FileStep::kWrite);
  // Pipes and devices have no size to keep.
  if (!isRegular() || now.size == status.size) return;
  // Another process wrote or cut: the run's writes go to the end from now on.
  throwIfFileError(placeWrites(context, handle, now.size, now.size, true, flags.noWait, flags),
                   FileStep::kWrite);
  status.size = now.size;
  position = now.size;
}

}  // namespace dados
