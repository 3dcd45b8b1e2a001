#include "console/channel_table.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include "console/resolve_path.h"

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
    case EFBIG:
      return ErrorCode::kDiskFull;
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

ChannelTable::ChannelTable(FileSystem& fs) : fs_(fs) {}

ChannelTable::~ChannelTable() {
  for (auto& [number, channel] : channels_) (void)fs_.close(channel.handle);
}

void ChannelTable::openForAppend(std::string_view name, int channel) {
  if (channel < 0 || channel > kLastChannel) throw FatalError(ErrorCode::kBadFileNameOrNumber);
  if (name.empty()) throw FatalError(ErrorCode::kBadFileNameOrNumber);
  ResolvedPath resolved = resolvePath(fs_, name);
  if (resolved.hasWildcard) throw FatalError(ErrorCode::kBadFileName);
  if (channel == 0) throw FatalError(ErrorCode::kBadFileNameOrNumber);
  if (isOpen(channel) || holdsPath(resolved.path)) throw FatalError(ErrorCode::kFileAlreadyOpen);

  FileHandle handle = -1;
  if (SystemError error = fs_.openReadWrite(resolved.path, handle)) {
    if (error != ENOENT) throw FatalError(openFailure(error, OpenStage::kOpen));
    error = fs_.createEmpty(resolved.path);
    if (error != 0 && error != EEXIST) throw FatalError(openFailure(error, OpenStage::kCreate));
    error = fs_.openReadWrite(resolved.path, handle);
    if (error != 0) throw FatalError(openFailure(error, OpenStage::kReopen));
  }

  // The mode bits decide, not the system's answer, so that the rule holds for every user.
  FileStatus status;
  std::optional<ErrorCode> refusal;
  if (const SystemError error = fs_.statusOfHandle(handle, status)) {
    refusal = openFailure(error, OpenStage::kOpen);
  } else if (status.isDirectory || (status.permissions & kAnyWrite) == 0 ||
             (status.permissions & kAnyRead) == 0) {
    refusal = ErrorCode::kPathFileAccessError;
  } else if (const SystemError error = seekAppendPosition(handle, status.size)) {
    refusal = openFailure(error, OpenStage::kOpen);
  }
  if (refusal) {
    (void)fs_.close(handle);
    throw FatalError(*refusal);
  }

  FileChannel& opened = channels_[channel];
  opened.number = static_cast<uint8_t>(channel);
  opened.mode = ChannelMode::kAppend;
  opened.handle = handle;
  opened.path = std::move(resolved.path);
  opened.fill = 0;
  opened.column = 0;
}

SystemError ChannelTable::seekAppendPosition(FileHandle handle, uint64_t size) {
  if (size == 0) return 0;
  const uint64_t start = size > kAppendScanLength ? size - kAppendScanLength : 0;
  std::array<uint8_t, kAppendScanLength> tail;
  const size_t wanted = static_cast<size_t>(size - start);
  size_t have = 0;
  while (have < wanted) {
    size_t got = 0;
    const SystemError error =
        fs_.readAt(handle, start + have, std::span(tail).subspan(have, wanted - have), got);
    if (error == EINTR) continue;
    if (error) return error;
    if (got == 0) break;  // the file shrank meanwhile
    have += got;
  }
  const auto* mark = std::find(tail.data(), tail.data() + have, kEndOfFileMark);
  const uint64_t position = mark == tail.data() + have ? size : start + (mark - tail.data());
  return fs_.seek(handle, position);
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
      if (const SystemError error = writeAll(channel.handle, channel.buffer)) {
        failWrite(channel, error);
      }
      channel.fill = 0;
      const std::string_view rest = bytes.substr(i);
      if (rest.size() >= kChannelBufferSize) {
        for (char c : rest) countColumn(channel, static_cast<uint8_t>(c));
        if (const SystemError error = writeAll(channel.handle, asBytes(rest))) {
          failWrite(channel, error);
        }
        return;
      }
    }
    const auto byte = static_cast<uint8_t>(bytes[i]);
    channel.buffer[channel.fill++] = byte;
    countColumn(channel, byte);
  }
}

void ChannelTable::failWrite(FileChannel& channel, SystemError error) {
  const ErrorCode code = writeFailure(error);
  channel.fill = 0;  // a refused write drops its bytes
  if (code == ErrorCode::kDiskFull) {
    (void)fs_.close(channel.handle);
    channels_.erase(channel.number);
  }
  throw FatalError(code);
}

SystemError ChannelTable::writeAll(FileHandle handle, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    size_t written = 0;
    const SystemError error = fs_.write(handle, bytes, written);
    if (error == EINTR) continue;
    if (error) return error;
    if (written == 0) return ENOSPC;  // nothing stored: the disk is taken as full
    bytes = bytes.subspan(std::min(written, bytes.size()));
  }
  return 0;
}

void ChannelTable::closeChannel(int channel) {
  const auto found = channels_.find(channel);
  if (found == channels_.end()) return;
  FileChannel& closing = found->second;
  SystemError first = 0;
  if (closing.fill > 0)
    first = writeAll(closing.handle, std::span(closing.buffer).first(closing.fill));
  const SystemError closed = fs_.close(closing.handle);
  if (first == 0) first = closed;
  channels_.erase(found);
  if (first) throw FatalError(writeFailure(first));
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
  const ResolvedPath resolved = resolvePath(fs_, name);

  std::vector<std::string> names;
  if (resolved.hasWildcard) {
    std::vector<std::string> entries;
    if (const SystemError error = fs_.listDirectory(resolved.directory, entries)) {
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
    if (const SystemError error = fs_.statusOfPath(path, status)) {
      if (deviceFailure(error)) throw FatalError(deleteFailure(error));
      continue;  // gone meanwhile, or a dangling link: not a match
    }
    if (status.isRegularFile) files.emplace_back(std::move(path), status);
  }
  if (files.empty()) throw FatalError(ErrorCode::kFileNotFound);

  for (const auto& [path, status] : files) {
    if (holdsPath(path)) throw FatalError(ErrorCode::kFileAlreadyOpen);
    if ((status.permissions & kAnyWrite) == 0) throw FatalError(ErrorCode::kPathFileAccessError);
    if (const SystemError error = fs_.unlink(path)) throw FatalError(deleteFailure(error));
  }
}

bool ChannelTable::holdsPath(const std::string& path) const {
  return std::any_of(channels_.begin(), channels_.end(),
                     [&](const auto& entry) { return entry.second.path == path; });
}

}  // namespace dados
