// The numbered file channels: the results file opened for appending, its output buffer, its column.
//
// A ChannelTable owns every open FileChannel from openForAppend until it is closed. A report block
// is printed between beginBlock and endBlock: it waits in memory, however long it is, and reaches
// the file at endBlock in one piece (results_file/block_writer.h), or not at all, so that no other
// process's bytes land inside it and a failure never leaves part of it behind. Output outside a
// block waits in a 512-byte buffer and reaches the file in whole 512-byte writes while the channel
// is open, the rest when it is closed; a call that still has 512 bytes or more to give at the
// moment the buffer has just been written goes to the file directly. Each channel's file is a
// FollowedFile (results_file/followed_file.h): opened, locked and positioned at the append
// position, and followed before every write through what other writers did to it. The process
// whose lock refused an open is remembered for the closing note (refusingLockHolder), and so is
// what stayed of a block that could not be cut off again (blockRemnant).
//
// Signals. A call that a signal interrupts (EINTR) is made again; when a termination signal came,
// the step ends with TerminationRequest instead: a write that waited is not tried again, and the
// bytes that did not reach the file stay for the stop (a finished block whole, the buffer's bytes
// in it). A write that does not wait (a file on a disk) is finished, so a block whose write has
// begun is whole when the run ends at its next wait. After stopWaiting() no write waits: what a
// pipe or device cannot take at once is lost, so a stop never blocks on the write that a signal
// interrupted. A block still open when its channel is closed (a stop in the middle of it) is
// dropped: the file holds whole blocks only.
//
// Every failure throws FatalError with its message; nothing is returned as an error. The system's
// errors become messages in fileErrorCode (results_file/file_error_code.h); what the table does
// with them:
//   - a full disk while writing or closing "Disk full", after the channel has been closed and
//     released; any other refused write drops the bytes of that write (a whole block) and keeps
//     the channel open; a close releases the channel whatever happens and keeps its first error;
//     a failed reopening of a replaced or removed file releases the channel; a block whose bytes
//     another process wrote around "Path/File access error";
//   - delete: no matching file "File not found"; a read-only one (as for opening) "Path/File
//     access error"; a file open on a channel "File already open".
// Names are resolved by resolvePath (results_file/resolve_path.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "results_file/block_writer.h"
#include "results_file/file_system.h"
#include "results_file/followed_file.h"
#include "stops/fatal_error.h"
#include "stops/termination_signal.h"

namespace dados {

// The results-file rules.
inline constexpr size_t kChannelBufferSize = 512;
inline constexpr int kFirstChannel = 1;
inline constexpr int kLastChannel = 255;

// How a channel was opened.
enum class ChannelMode : uint8_t {
  kInput = 1,
  kAppend = 8,
};

// Where a channel's report block stands.
enum class BlockState : uint8_t {
  kNone,
  kOpen,      // being printed: output goes to the block
  kFinished,  // finished, its write still to make (a termination signal interrupted it)
};

// One open channel.
struct FileChannel {
  uint8_t number = 0;
  ChannelMode mode = ChannelMode::kAppend;
  FollowedFile file;  // its path refuses a second open or a deletion
  std::array<uint8_t, kChannelBufferSize> buffer{};
  uint16_t fill = 0;   // bytes waiting in buffer
  uint8_t column = 0;  // bytes of 20h and above since the last carriage return, modulo 256
  std::string block;   // the report block's bytes (what did not reach the file, once finished)
  BlockState blockState = BlockState::kNone;
};

class ChannelTable {
 public:
  // REQUIRES: fs outlives the table.
  explicit ChannelTable(FileSystem& fs, TerminationCheck termination = pendingTerminationSignal);
  // Channels still open are closed without writing what waits in their buffers; closeAllChannels
  // is the way to keep it.
  ~ChannelTable();

  ChannelTable(const ChannelTable&) = delete;
  ChannelTable& operator=(const ChannelTable&) = delete;

  // Opens or creates the file and positions it for appending as the given channel (1 .. 255).
  void openForAppend(std::string_view name, int channel);

  // The open channel a print statement writes to: a number outside 1 .. 255 or not open gives
  // "Bad file name or number", a channel opened for input "Bad file mode".
  // The reference stays valid until the channel is closed.
  FileChannel& channelForPrint(int channel);

  // Appends bytes to the channel's block or buffer (see above) and counts its column.
  // REQUIRES: channel is open in this table. After "Disk full" it is closed and released.
  void writeToChannel(FileChannel& channel, std::string_view bytes);

  // Starts a report block on the channel (the checks of channelForPrint); bytes waiting in its
  // buffer become the block's first bytes. REQUIRES: no block of the channel is open or waiting.
  void beginBlock(int channel);

  // Writes the channel's block to the file in one piece and ends it; failures as for any write,
  // reported here, before anyone is told the block was added. REQUIRES: a block is open on it.
  void endBlock(int channel);

  // Writes what waits (a finished block, the buffer), drops a block still open, closes the file and
  // releases the channel; a channel that is not open is ignored. The channel is released even when
  // this throws FatalError; after a termination signal (TerminationRequest) it stays open with what
  // did not reach the file, for the stop to close.
  void closeChannel(int channel);

  // Closes every open channel in number order; each failure is passed to onFailure and the loop
  // goes on with the next channel.
  void closeAllChannels(const std::function<void(const FatalError&)>& onFailure);

  // Deletes every ordinary file the name designates; "*" and "?" are allowed in its last component.
  // Files deleted before a failing match stay deleted.
  void deleteFiles(std::string_view name);

  bool isOpen(int channel) const { return channels_.contains(channel); }

  // The process that held the lock when an open was refused for it (0 when the lock did not tell);
  // nullopt when no open was refused for a lock.
  std::optional<int> refusingLockHolder() const { return refusingLockHolder_; }

  // What stayed in the file of a block whose write failed and that could not be cut off again;
  // kNone when nothing did.
  BlockRemnant blockRemnant() const { return blockRemnant_; }

  // From now on no write waits and no termination signal ends a step: for the stops, which close
  // the channels after a signal or a failure.
  void stopWaiting();

 private:
  // What the channel's files go through now.
  FollowContext followContext();
  // Before a write: follows the channel's file; a failed reopening releases the channel.
  void prepareWrite(FileChannel& channel);
  // Writes bytes at the channel's position, looping over partial writes and EINTR; done counts
  // what reached the file. EINTR only when a termination signal ended it.
  [[nodiscard]] SystemError writeOut(FileChannel& channel, std::span<const uint8_t> bytes,
                                     size_t& done);
  // Writes the whole buffer and empties it, or throws; after a termination the rest stays in it.
  void flushBuffer(FileChannel& channel);
  // Writes the channel's finished block and empties it, or throws; after a termination interrupted
  // it, what did not reach the file stays. The block is dropped on any failure.
  void writeFinishedBlock(int channel);
  // A write of print output failed: releases the channel on a full disk, then throws.
  [[noreturn]] void failWrite(FileChannel& channel, SystemError error);
  // Closes the channel's handle and releases it, when it is still open.
  void release(int channel);
  // The termination signal that ends the current step; 0 for none or while stopping.
  int terminationSignal() const;
  [[noreturn]] void throwTermination() const;
  // The check that ends an interrupted call: none while stopping.
  TerminationCheck activeTermination() const {
    return stopping_ ? TerminationCheck() : termination_;
  }
  // retryInterrupted with this table's termination check.
  template <typename Call>
  SystemError retried(Call call) {
    return retryInterrupted(activeTermination(), call);
  }
  bool holdsPath(const std::string& path) const;

  FileSystem& fs_;
  TerminationCheck termination_;
  std::map<int, FileChannel> channels_;
  std::optional<int> refusingLockHolder_;
  BlockRemnant blockRemnant_ = BlockRemnant::kNone;
  bool stopping_ = false;
};

}  // namespace dados
