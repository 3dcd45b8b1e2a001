#include "results_file/channel_table.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include "results_file/resolve_path.h"

namespace dados {
namespace {

// Permission bits: a file that grants none of the write bits is read-only, one that grants none of
// the read bits can only be written.
constexpr uint32_t kAnyWrite = 0222;
constexpr uint32_t kAnyRead = 0444;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kFirstPrintable = 0x20;

// Which part of opening failed.
enum class OpenStage {
  kOpen,    // opening the file, or looking at it once open
  kCreate,  // creating the missing file
  kReopen,  // opening it again right after creating it
};

// Failures any step can meet: a file system that refuses all writing, a missing device, a disk
// that fails.
std::optional<ErrorCode> deviceFailure(SystemError error) {
  switch (error) {
    case EROFS:
      return ErrorCode::kPermissionDenied;
    case ENXIO:
    case ENODEV:
      return ErrorCode::kDeviceUnavailable;
    case EIO:
      return ErrorCode::kDeviceIoError;
    default:
      return std::nullopt;
  }
}

// The one place where an error of opening a file becomes a message.
ErrorCode openFailure(SystemError error, OpenStage stage) {
  if (const auto device = deviceFailure(error)) return *device;
  switch (error) {
    case EMFILE:
    case ENFILE:
    case ENOSPC:  // no room for another entry: the classic full directory
    case EDQUOT:
      return ErrorCode::kTooManyFiles;
    case ENOENT:
      return stage == OpenStage::kReopen ? ErrorCode::kFileNotFound : ErrorCode::kPathNotFound;
    case ENOTDIR:
      return ErrorCode::kPathNotFound;
    case ENAMETOOLONG:
      return ErrorCode::kBadFileName;
    case ETXTBSY:  // a running program: the file is in use elsewhere
      return ErrorCode::kPermissionDenied;
    default:  // EACCES, EPERM, EISDIR, ELOOP and the rest
      return ErrorCode::kPathFileAccessError;
  }
}

// The one place where an error of writing or closing a channel becomes a message.
ErrorCode writeFailure(SystemError error) {
  if (const auto device = deviceFailure(error)) return *device;
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // past the file-size limit
      return ErrorCode::kDiskFull;
    case EAGAIN:  // a pipe or device that cannot take the bytes now, after stopWaiting()
      return ErrorCode::kDeviceTimeout;
    default:
      return ErrorCode::kPathFileAccessError;
  }
}

// The one place where an error of finding or deleting a file becomes a message.
ErrorCode deleteFailure(SystemError error) {
  if (const auto device = deviceFailure(error)) return *device;
  switch (error) {
    case EACCES:
    case EPERM:
      return ErrorCode::kPathFileAccessError;
    default:
      return ErrorCode::kFileNotFound;
  }
}

void countColumn(FileChannel& channel, uint8_t byte) {
  if (byte == kCarriageReturn) {
    channel.column = 0;
  } else if (byte >= kFirstPrintable) {
    ++channel.column;  // 8 bits: wraps from 255 to 0
  }
}

std::span<const uint8_t> asBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string joinPath(const std::string& directory, const std::string& name) {
  return directory.back() == '/' ? directory + name : directory + '/' + name;
}

}  // namespace

ChannelTable::ChannelTable(FileSystem& fs, TerminationCheck termination)
    : fs_(fs), termination_(std::move(termination)) {}

ChannelTable::~ChannelTable() {
  for (auto& [number, channel] : channels_) (void)fs_.close(channel.handle);
}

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

// A file system that cannot lock at all: the file is used without the lock.
bool locksUnsupported(SystemError error) {
  return error == ENOLCK || error == EINVAL || error == EOPNOTSUPP;
}

}  // namespace

void ChannelTable::openForAppend(std::string_view name, int channel) {
  if (channel < 0 || channel > kLastChannel) throw FatalError(ErrorCode::kBadFileNameOrNumber);
  if (name.empty()) throw FatalError(ErrorCode::kBadFileNameOrNumber);
  ResolvedPath resolved = resolvePath(fs_, name, stopping_ ? TerminationCheck() : termination_);
  if (resolved.hasWildcard) throw FatalError(ErrorCode::kBadFileName);
  if (channel == 0) throw FatalError(ErrorCode::kBadFileNameOrNumber);
  if (isOpen(channel) || holdsPath(resolved.path)) throw FatalError(ErrorCode::kFileAlreadyOpen);

  const OpenedFile file = openFile(resolved.path);
  FileChannel& opened = channels_[channel];
  opened.number = static_cast<uint8_t>(channel);
  opened.mode = ChannelMode::kAppend;
  opened.handle = file.handle;
  opened.path = std::move(resolved.path);
  opened.fill = 0;
  opened.column = 0;
  opened.file = file.status;
  opened.position = file.position;
  opened.flags = file.flags;
}

ChannelTable::OpenedFile ChannelTable::openFile(const std::string& path) {
  FileHandle handle = -1;
  if (SystemError error = retried([&] { return fs_.openReadWrite(path, handle); })) {
    if (error != ENOENT) throw FatalError(openFailure(error, OpenStage::kOpen));
    error = retried([&] { return fs_.createEmpty(path); });
    if (error != 0 && error != EEXIST) throw FatalError(openFailure(error, OpenStage::kCreate));
    error = retried([&] { return fs_.openReadWrite(path, handle); });
    if (error != 0) throw FatalError(openFailure(error, OpenStage::kReopen));
  }
  HandleGuard guard(fs_, handle);

  // The mode bits decide, not the system's answer, so that the rule holds for every user.
  OpenedFile file{handle, {}, 0, {}};
  if (const SystemError error = retried([&] { return fs_.statusOfHandle(handle, file.status); })) {
    throw FatalError(openFailure(error, OpenStage::kOpen));
  }
  if (file.status.isDirectory || (file.status.permissions & kAnyWrite) == 0 ||
      (file.status.permissions & kAnyRead) == 0) {
    throw FatalError(ErrorCode::kPathFileAccessError);
  }
  int holder = 0;
  const SystemError locked = retried([&] { return fs_.lockExclusive(handle, holder); });
  if (locked == EAGAIN || locked == EACCES) {
    refusingLockHolder_ = holder;
    throw FatalError(ErrorCode::kPermissionDenied);
  }
  if (locked != 0 && !locksUnsupported(locked)) {
    throw FatalError(openFailure(locked, OpenStage::kOpen));
  }
  SystemError error = findAppendPosition(handle, file.status.size, file.position);
  if (error == 0) {
    error = placeWrites(handle, file.position, file.status.size, stopping_, file.flags);
  }
  if (error) throw FatalError(openFailure(error, OpenStage::kOpen));
  guard.keep();
  return file;
}

SystemError ChannelTable::findAppendPosition(FileHandle handle, uint64_t size, uint64_t& position) {
  position = 0;
  if (size == 0) return 0;
  const uint64_t start = size > kAppendScanLength ? size - kAppendScanLength : 0;
  std::array<uint8_t, kAppendScanLength> tail;
  const size_t wanted = static_cast<size_t>(size - start);
  size_t have = 0;
  while (have < wanted) {
    size_t got = 0;
    const SystemError error = retried([&] {
      return fs_.readAt(handle, start + have, std::span(tail).subspan(have, wanted - have), got);
    });
    if (error) return error;
    if (got == 0) break;  // the file shrank meanwhile
    have += got;
  }
  const auto* mark = std::find(tail.data(), tail.data() + have, kEndOfFileMark);
  position = mark == tail.data() + have ? size : start + (mark - tail.data());
  return 0;
}

SystemError ChannelTable::placeWrites(FileHandle handle, uint64_t position, uint64_t size,
                                      bool noWait, WriteFlags& flags) {
  const bool atEnd = position >= size;
  if (atEnd != flags.atEnd || noWait != flags.noWait) {
    const WriteFlags wanted{atEnd, noWait};
    if (const SystemError error = retried([&] { return fs_.setWriteFlags(handle, wanted); })) {
      return error;
    }
    flags = wanted;
  }
  if (atEnd) return 0;
  return retried([&] { return fs_.seek(handle, position); });
}

FileChannel& ChannelTable::channelForPrint(int channel) {
  const auto found = channels_.find(channel);
  if (channel < kFirstChannel || channel > kLastChannel || found == channels_.end()) {
    throw FatalError(ErrorCode::kBadFileNameOrNumber);
  }
  if (found->second.mode == ChannelMode::kInput) throw FatalError(ErrorCode::kBadFileMode);
  return found->second;
}

void ChannelTable::writeToChannel(FileChannel& channel, std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (channel.fill == kChannelBufferSize) {
      flushBuffer(channel);
      const std::string_view rest = bytes.substr(i);
      if (rest.size() >= kChannelBufferSize) {
        for (char c : rest) countColumn(channel, static_cast<uint8_t>(c));
        prepareWrite(channel);
        size_t done = 0;
        const SystemError error = writeOut(channel, asBytes(rest), done);
        if (error == EINTR) throwTermination();  // the rest of this call is lost
        if (error) failWrite(channel, error);
        return;
      }
    }
    const auto byte = static_cast<uint8_t>(bytes[i]);
    channel.buffer[channel.fill++] = byte;
    countColumn(channel, byte);
  }
}

void ChannelTable::flushBuffer(FileChannel& channel) {
  prepareWrite(channel);
  size_t done = 0;
  const SystemError error = writeOut(channel, std::span(channel.buffer).first(channel.fill), done);
  if (error == EINTR) {
    // What did not reach the file waits in the buffer for the stop, which does not wait.
    std::copy(channel.buffer.begin() + done, channel.buffer.begin() + channel.fill,
              channel.buffer.begin());
    channel.fill = static_cast<uint16_t>(channel.fill - done);
    throwTermination();
  }
  if (error) failWrite(channel, error);
  channel.fill = 0;
}

void ChannelTable::prepareWrite(FileChannel& channel) {
  FileStatus now;
  const SystemError error = retried([&] { return fs_.statusOfPath(channel.path, now); });
  if (error == ENOENT || (error == 0 && !now.sameFileAs(channel.file))) {
    reopen(channel);
    return;
  }
  if (error) throw FatalError(writeFailure(error));
  // Pipes and devices have no size to keep.
  if (!now.isRegularFile || now.size == channel.file.size) return;
  uint64_t position = 0;
  SystemError moved = findAppendPosition(channel.handle, now.size, position);
  if (moved == 0) {
    moved = placeWrites(channel.handle, position, now.size, channel.flags.noWait, channel.flags);
  }
  if (moved) throw FatalError(writeFailure(moved));
  channel.file.size = now.size;
  channel.position = position;
}

void ChannelTable::reopen(FileChannel& channel) {
  const int number = channel.number;
  SystemError closed = fs_.close(channel.handle);
  channel.handle = -1;
  try {
    if (closed != 0 && closed != EINTR) throw FatalError(writeFailure(closed));
    const OpenedFile file = openFile(channel.path);
    channel.handle = file.handle;
    channel.file = file.status;
    channel.position = file.position;
    channel.flags = file.flags;
  } catch (...) {
    channels_.erase(number);
    throw;
  }
}

SystemError ChannelTable::writeOut(FileChannel& channel, std::span<const uint8_t> bytes,
                                   size_t& done) {
  // Only a write that waits ends for a termination signal: one that the signal interrupted, or one
  // cut short by it. Writes to a file that take no wait go on, so a block being written when the
  // signal comes is finished, and the run ends at its next wait.
  done = 0;
  while (done < bytes.size()) {
    if (done > 0 && terminationSignal() != 0) return EINTR;
    size_t written = 0;
    const SystemError error = fs_.write(channel.handle, bytes.subspan(done), written);
    if (error == EINTR) {
      if (terminationSignal() != 0) return EINTR;
      continue;
    }
    if (error) return error;
    if (written == 0) return ENOSPC;  // nothing stored: the disk is taken as full
    written = std::min(written, bytes.size() - done);
    done += written;
    channel.position += written;
    channel.file.size = std::max(channel.file.size, channel.position);
  }
  return 0;
}

void ChannelTable::failWrite(FileChannel& channel, SystemError error) {
  const ErrorCode code = writeFailure(error);
  channel.fill = 0;  // a refused write drops its bytes
  if (code == ErrorCode::kDiskFull) release(channel.number);
  throw FatalError(code);
}

void ChannelTable::release(int channel) {
  const auto found = channels_.find(channel);
  if (found == channels_.end()) return;
  if (found->second.handle >= 0) (void)fs_.close(found->second.handle);
  channels_.erase(found);
}

int ChannelTable::terminationSignal() const {
  return stopping_ || !termination_ ? 0 : termination_();
}

void ChannelTable::throwTermination() const { throw TerminationRequest(terminationSignal()); }

void ChannelTable::stopWaiting() {
  stopping_ = true;
  for (auto& [number, channel] : channels_) {
    WriteFlags flags = channel.flags;
    flags.noWait = true;
    if (retried([&] { return fs_.setWriteFlags(channel.handle, flags); }) == 0) {
      channel.flags = flags;
    }
  }
}

void ChannelTable::closeChannel(int channel) {
  const auto found = channels_.find(channel);
  if (found == channels_.end()) return;
  if (found->second.fill > 0) {
    try {
      flushBuffer(found->second);
    } catch (const TerminationRequest&) {
      throw;  // open still, with what did not reach the file, for the stop
    } catch (...) {
      release(channel);  // the write's error comes first
      throw;
    }
  }
  SystemError closed = fs_.close(found->second.handle);
  if (closed == EINTR) closed = 0;  // the handle is released all the same
  channels_.erase(found);
  if (closed) throw FatalError(writeFailure(closed));
}

void ChannelTable::closeAllChannels(const std::function<void(const FatalError&)>& onFailure) {
  std::vector<int> numbers;
  for (const auto& [number, channel] : channels_) numbers.push_back(number);
  for (int number : numbers) {
    try {
      closeChannel(number);
    } catch (const FatalError& failure) {
      onFailure(failure);
    }
  }
}

void ChannelTable::deleteFiles(std::string_view name) {
  const ResolvedPath resolved =
      resolvePath(fs_, name, stopping_ ? TerminationCheck() : termination_);

  std::vector<std::string> names;
  if (resolved.hasWildcard) {
    std::vector<std::string> entries;
    if (const SystemError error =
            retried([&] { return fs_.listDirectory(resolved.directory, entries); })) {
      throw FatalError(deleteFailure(error));
    }
    for (std::string& entry : entries) {
      if (matchesWildcard(resolved.fileName, entry)) names.push_back(std::move(entry));
    }
    std::sort(names.begin(), names.end());
  } else {
    names.push_back(resolved.fileName);
  }

  // Ordinary files only: directories and special files are never matched.
  std::vector<std::pair<std::string, FileStatus>> files;
  for (const std::string& match : names) {
    std::string path = joinPath(resolved.directory, match);
    FileStatus status;
    if (const SystemError error = retried([&] { return fs_.statusOfPath(path, status); })) {
      if (deviceFailure(error)) throw FatalError(deleteFailure(error));
      continue;  // gone meanwhile, or a dangling link: not a match
    }
    if (status.isRegularFile) files.emplace_back(std::move(path), status);
  }
  if (files.empty()) throw FatalError(ErrorCode::kFileNotFound);

  for (const auto& [path, status] : files) {
    if (holdsPath(path)) throw FatalError(ErrorCode::kFileAlreadyOpen);
    if ((status.permissions & kAnyWrite) == 0) throw FatalError(ErrorCode::kPathFileAccessError);
    if (const SystemError error = retried([&] { return fs_.unlink(path); })) {
      throw FatalError(deleteFailure(error));
    }
  }
}

bool ChannelTable::holdsPath(const std::string& path) const {
  return std::any_of(channels_.begin(), channels_.end(),
                     [&](const auto& entry) { return entry.second.path == path; });
}

}  // namespace dados
