/*
 * Keeps the open append channels in a map and carries their output to the files. writeToChannel
 * puts bytes in a block or a 512-byte buffer; flushBuffer, the direct path in writeToChannel and
 * writeFinishedBlock bring them to the file after prepareWrite has followed it. Failed writes end
 * in failWrite, interrupted ones in throwTermination. A FileChannel reference dies when its map
 * entry is erased, which a full disk or a failed reopening does in the middle of a write, so
 * callers must let the exception pass without touching the channel.
 */
#include "results_file/channel_table.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include "results_file/file_error_code.h"
#include "results_file/resolve_path.h"

namespace dados {
namespace {

constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kFirstPrintable = 0x20;

// Other control bytes leave the column as it is: "ab\r\n" ends at 0, "a\tb" at 2.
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

// The directory must not be empty, since back() needs a character. The slash test keeps the root
// from giving "//name".
std::string joinPath(const std::string& directory, const std::string& name) {
  return directory.back() == '/' ? directory + name : directory + '/' + name;
}

}  // namespace

ChannelTable::ChannelTable(FileSystem& fs, TerminationCheck termination)
    : fs_(fs), termination_(std::move(termination)) {}

ChannelTable::~ChannelTable() {
  for (auto& [number, channel] : channels_) (void)fs_.close(channel.file.handle);
}

// The order of the checks decides which error wins: with "*.txt", channel 256 gives
// kBadFileNameOrNumber but channel 0 gives kBadFileName, because 0 is refused after the name has
// been looked at.
void ChannelTable::openForAppend(std::string_view name, int channel) {
  if (channel < 0 || channel > kLastChannel) throw FatalError(ErrorCode::kBadFileNameOrNumber);
  if (name.empty()) throw FatalError(ErrorCode::kBadFileNameOrNumber);
  ResolvedPath resolved = resolvePath(fs_, name, activeTermination());
  if (resolved.hasWildcard) throw FatalError(ErrorCode::kBadFileName);
  if (channel == 0) throw FatalError(ErrorCode::kBadFileNameOrNumber);
  if (isOpen(channel) || holdsPath(resolved.path)) throw FatalError(ErrorCode::kFileAlreadyOpen);

  // The map entry is made after the open has succeeded; a throwing open leaves the channel number
  // free.
  FollowedFile file = FollowedFile::open(std::move(resolved.path), followContext());
  FileChannel& opened = channels_[channel];
  // release and prepareWrite erase the map entry by this number, so it must equal the key; 1 to
  // 255 fits its 8 bits.
  opened.number = static_cast<uint8_t>(channel);
  opened.mode = ChannelMode::kAppend;
  opened.file = std::move(file);
  opened.fill = 0;
  opened.column = 0;
}

FollowContext ChannelTable::followContext() {
  return FollowContext{fs_, activeTermination(), stopping_, refusingLockHolder_};
}

FileChannel& ChannelTable::channelForPrint(int channel) {
  const auto found = channels_.find(channel);
  if (channel < kFirstChannel || channel > kLastChannel || found == channels_.end()) {
    throw FatalError(ErrorCode::kBadFileNameOrNumber);
  }
  if (found->second.mode == ChannelMode::kInput) throw FatalError(ErrorCode::kBadFileMode);
  return found->second;
}

// The buffer is written when a further byte finds it full, not when it fills. On an empty buffer,
// 1000 bytes give one write of 512 and leave 488 waiting; 1100 bytes give 512 and then 588
// directly.
void ChannelTable::writeToChannel(FileChannel& channel, std::string_view bytes) {
  if (channel.blockState == BlockState::kOpen) {
    channel.block.append(bytes);
    for (char c : bytes) countColumn(channel, static_cast<uint8_t>(c));
    return;
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (channel.fill == kChannelBufferSize) {
      flushBuffer(channel);
      const std::string_view rest = bytes.substr(i);
      if (rest.size() >= kChannelBufferSize) {
        for (char c : rest) countColumn(channel, static_cast<uint8_t>(c));
        // flushBuffer followed the file for its own write; the file may have been replaced since.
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

void ChannelTable::beginBlock(int channel) {
  FileChannel& opened = channelForPrint(channel);
  // The waiting bytes came first and must stay first, so they move into the block and the buffer
  // is emptied; left there, they would be written a second time.
  opened.block.assign(opened.buffer.begin(), opened.buffer.begin() + opened.fill);
  opened.fill = 0;
  opened.blockState = BlockState::kOpen;
}

void ChannelTable::endBlock(int channel) {
  // Marked finished before the write, so that an interrupted one leaves a block closeChannel knows
  // it must still write.
  channelForPrint(channel).blockState = BlockState::kFinished;
  writeFinishedBlock(channel);
}

void ChannelTable::writeFinishedBlock(int number) {
  FileChannel& channel = channels_.at(number);
  const auto drop = [&channel] {
    channel.block.clear();
    channel.blockState = BlockState::kNone;
  };
  try {
    // The handler below takes FatalError alone: a termination goes past it and leaves the block
    // finished and whole.
    prepareWrite(channel);
  } catch (const FatalError&) {
    if (isOpen(number)) drop();  // else released with it
    throw;
  }
  // What a pipe or device has taken cannot be cut off again, so such a file gets the plain loop
  // instead of writeBlock.
  if (!channel.file.isRegular()) {
    size_t done = 0;
    const SystemError error = writeOut(channel, asBytes(channel.block), done);
    if (error == EINTR) {
      channel.block.erase(0, done);  // the rest waits for the stop, which does not wait
      throwTermination();
    }
    // Dropped first, because failWrite may release the channel that drop refers to.
    drop();
    if (error) failWrite(channel, error);
    return;
  }
  // A termination before any of it reached the file leaves the block waiting, whole.
  const BlockWriteOutcome outcome =
      writeBlock(channel.file, followContext(), asBytes(channel.block));
  drop();
  // A later block that leaves nothing behind does not wipe out an earlier remnant.
  if (outcome.remnant != BlockRemnant::kNone) blockRemnant_ = outcome.remnant;
  if (outcome.error) failWrite(channel, outcome.error);
}

void ChannelTable::flushBuffer(FileChannel& channel) {
  prepareWrite(channel);
  size_t done = 0;
  const SystemError error = writeOut(channel, std::span(channel.buffer).first(channel.fill), done);
  if (error == EINTR) {
    // What did not reach the file waits in the buffer for the stop, which does not wait.
    std::copy(channel.buffer.begin() + done, channel.buffer.begin() + channel.fill,
              channel.buffer.begin());
    // With 400 of 512 bytes stored, 112 remain, now at the front of the buffer.
    channel.fill = static_cast<uint16_t>(channel.fill - done);
    throwTermination();
  }
  if (error) failWrite(channel, error);
  channel.fill = 0;
}

void ChannelTable::prepareWrite(FileChannel& channel) {
  try {
    channel.file.follow(followContext());
  } catch (...) {
    if (!channel.file.isOpen()) channels_.erase(channel.number);  // a failed reopening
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
    // Tested after a partial write: the first write is tried even with a signal pending.
    if (done > 0 && terminationSignal() != 0) return EINTR;
    size_t written = 0;
    const SystemError error = fs_.write(channel.file.handle, bytes.subspan(done), written);
    if (error == EINTR) {
      if (terminationSignal() != 0) return EINTR;
      continue;
    }
    if (error) return error;
    if (written == 0) return ENOSPC;  // nothing stored: the disk is taken as full
    written = std::min(written, bytes.size() - done);
    done += written;
    channel.file.advance(written);
  }
  return 0;
}

void ChannelTable::failWrite(FileChannel& channel, SystemError error) {
  const ErrorCode code = fileErrorCode(error, FileStep::kWrite);
  channel.fill = 0;  // a refused write drops its bytes
  // release destroys the channel, so nothing may use the reference after this.
  if (code == ErrorCode::kDiskFull) release(channel.number);
  throw FatalError(code);
}

void ChannelTable::release(int channel) {
  const auto found = channels_.find(channel);
  if (found == channels_.end()) return;
  if (found->second.file.isOpen()) (void)fs_.close(found->second.file.handle);
  channels_.erase(found);
}

int ChannelTable::terminationSignal() const {
  return stopping_ || !termination_ ? 0 : termination_();
}

// Asks the check again, which must still answer the signal that made writeOut return EINTR.
void ChannelTable::throwTermination() const { throw TerminationRequest(terminationSignal()); }

void ChannelTable::stopWaiting() {
  // Set first: retried below then repeats an interrupted call instead of ending with a
  // termination.
  stopping_ = true;
  for (auto& [number, channel] : channels_) {
    WriteFlags flags = channel.file.flags;
    flags.noWait = true;
    if (retried([&] { return fs_.setWriteFlags(channel.file.handle, flags); }) == 0) {
      channel.file.flags = flags;
    }
  }
}

void ChannelTable::closeChannel(int channel) {
  const auto found = channels_.find(channel);
  if (found == channels_.end()) return;
  FileChannel& closing = found->second;
  if (closing.blockState == BlockState::kOpen) {
    closing.block.clear();  // unfinished: never written
    closing.blockState = BlockState::kNone;
  }
  if (closing.blockState == BlockState::kFinished || closing.fill > 0) {
    try {
      // The block goes before the buffer: beginBlock emptied the buffer, so bytes there now were
      // printed after the block.
      if (closing.blockState == BlockState::kFinished) writeFinishedBlock(channel);
      if (closing.fill > 0) flushBuffer(closing);
    } catch (const TerminationRequest&) {
      throw;  // open still, with what did not reach the file, for the stop
    } catch (...) {
      release(channel);  // the write's error comes first
      throw;
    }
  }
  SystemError closed = fs_.close(found->second.file.handle);
  if (closed == EINTR) closed = 0;  // the handle is released all the same
  // Erased before the error is thrown, so a failed close leaves no entry.
  channels_.erase(found);
  throwIfFileError(closed, FileStep::kWrite);
}

void ChannelTable::closeAllChannels(const std::function<void(const FatalError&)>& onFailure) {
  std::vector<int> numbers;
  // Numbers are copied because closeChannel erases entries, which would invalidate the iterator of
  // a loop over the map.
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
  const ResolvedPath resolved = resolvePath(fs_, name, activeTermination());

  std::vector<std::string> names;
  if (resolved.hasWildcard) {
    std::vector<std::string> entries;
    throwIfFileError(retried([&] { return fs_.listDirectory(resolved.directory, entries); }),
                     FileStep::kDelete);
    for (std::string& entry : entries) {
      if (matchesWildcard(resolved.fileName, entry)) names.push_back(std::move(entry));
    }
    // Directory order is arbitrary; sorting settles which matches are gone when a later one is
    // refused.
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
      throwIfFileError(error, FileStep::kLookAtMatch);
      continue;  // gone meanwhile, or a dangling link: not a match
    }
    if (status.isRegularFile) files.emplace_back(std::move(path), status);
  }
  if (files.empty()) throw FatalError(ErrorCode::kFileNotFound);

  for (const auto& [path, status] : files) {
    if (holdsPath(path)) throw FatalError(ErrorCode::kFileAlreadyOpen);
    // On POSIX, unlink asks for write permission on the directory, not the file, so read-only
    // files need this test.
    if (status.grantsNoWrite()) throw FatalError(ErrorCode::kPathFileAccessError);
    throwIfFileError(retried([&] { return fs_.unlink(path); }), FileStep::kDelete);
  }
}

bool ChannelTable::holdsPath(const std::string& path) const {
  return std::any_of(channels_.begin(), channels_.end(),
                     [&](const auto& entry) { return entry.second.file.path == path; });
}

}  // namespace dados
