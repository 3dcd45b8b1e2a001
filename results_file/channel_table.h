// The numbered file channels: the results file opened for appending, its output buffer, its column.
//
// A ChannelTable owns every open FileChannel from openForAppend until it is closed. Output waits in
// a 512-byte buffer and reaches the file in whole 512-byte writes while the channel is open, the
// rest when it is closed; a call that still has 512 bytes or more to give at the moment the buffer
// has just been written goes to the file directly. Appending starts at the first end-of-file mark
// 1Ah in the last 128 bytes of the file, else after its last byte; the file is never shortened and
// no mark is ever written.
//
// Other writers. While a channel is open its file carries an exclusive advisory lock, so a second
// run (of either program) is refused at its start with "Permission denied"; the process holding the
// lock is remembered for the closing note (refusingLockHolder). A file system that cannot lock at
// all leaves the file unlocked. Before every write the table checks that the path still names the
// open file and that its size is what this run last left: if another process appended to it or
// cut it, the write goes to the file's append position as it is now (the rule above); if the path
// now names another file (replaced by a rename) or none, the path is opened again (created when
// missing, and locked) and the output goes on there. Writes at the end of the file go to the end
// atomically, so a line another process appends at the same moment is never overwritten.
//
// Signals. A call that a signal interrupts (EINTR) is made again; when a termination signal came,
// the step ends with TerminationRequest instead: a write that waited is not tried again, and the
// bytes of a buffer that did not reach the file stay in it for the stop. A write that does not
// wait (a file on a disk) is finished, so the block in progress is whole when the run ends at its
// next wait. After stopWaiting() no write waits: what a pipe or device cannot take at once is
// lost, so a stop never blocks on the write that a signal interrupted.
//
// Every failure throws FatalError with its message; nothing is returned as an error. The mapping of
// the system's errors:
//   - open: a file whose permission bits grant write to nobody (read-only), or read to nobody (only
//     write access obtainable), and a directory, give "Path/File access error", whoever runs the
//     program; a missing directory "Path not found"; no free descriptor, or no room to create the
//     file, "Too many files"; a file busy as a running program "Permission denied";
//   - open: a file locked by another process "Permission denied";
//   - write and close: a full disk or quota, a file past the size limit (or a write that stores
//     nothing) "Disk full", after the channel has been closed and released; a pipe or device that
//     cannot take the bytes after stopWaiting() "Device timeout"; any other refused write or close
//     "Path/File access error", and the bytes of that write are dropped; a close keeps its first
//     error; a failed reopening gives the messages of open, the channel released;
//   - delete: no matching file "File not found"; a read-only one (as above) or a refused deletion
//     "Path/File access error"; any other refusal "File not found";
//   - in every step, a read-only file system gives "Permission denied", a missing device "Device
//     unavailable", an I/O error "Device I/O error".
// Names are resolved by resolvePath (console/resolve_path.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "report_format/report_format.h"
#include "results_file/file_system.h"
#include "stops/fatal_error.h"
#include "stops/termination_signal.h"

namespace dados {

// The results-file rules.
inline constexpr size_t kChannelBufferSize = 512;
inline constexpr uint64_t kAppendScanLength = 128;  // bytes at the end searched for the mark
inline constexpr uint8_t kEndOfFileMark = report_format::kEndOfFileMark;
inline constexpr int kFirstChannel = 1;
inline constexpr int kLastChannel = 255;

// How a channel was opened.
enum class ChannelMode : uint8_t {
  kInput = 1,
  kAppend = 8,
};

// One open channel.
struct FileChannel {
  uint8_t number = 0;
  ChannelMode mode = ChannelMode::kAppend;
  FileHandle handle = -1;
  std::string path;  // the full path from resolvePath; refuses a second open or a deletion
  std::array<uint8_t, kChannelBufferSize> buffer{};
  uint16_t fill = 0;      // bytes waiting in buffer
  uint8_t column = 0;     // bytes of 20h and above since the last carriage return, modulo 256
  FileStatus file;        // the open file as this run last left it: which file, and its size
  uint64_t position = 0;  // where the next write goes (the end, with flags.atEnd)
  WriteFlags flags;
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

  // Appends bytes to the channel's buffer (see above) and counts its column.
  // REQUIRES: channel is open in this table. After "Disk full" it is closed and released.
  void writeToChannel(FileChannel& channel, std::string_view bytes);

  // Writes what waits in the buffer, closes the file and releases the channel; a channel that is
  // not open is ignored. The channel is released even when this throws FatalError; after a
  // termination signal (TerminationRequest) it stays open with what did not reach the file, for
  // the stop to close.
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

  // From now on no write waits and no termination signal ends a step: for the stops, which close
  // the channels after a signal or a failure.
  void stopWaiting();

 private:
  // An open, locked file positioned for appending.
  struct OpenedFile {
    FileHandle handle;
    FileStatus status;
    uint64_t position;
    WriteFlags flags;
  };

  // Opens or creates the file at path, checks it, locks it and finds its append position.
  OpenedFile openFile(const std::string& path);
  // The append position of an open file of this size.
  [[nodiscard]] SystemError findAppendPosition(FileHandle handle, uint64_t size,
                                               uint64_t& position);
  // Makes the next write go to position: at the end when that is the end, else at position;
  // flags is what the handle has now, updated.
  [[nodiscard]] SystemError placeWrites(FileHandle handle, uint64_t position, uint64_t size,
                                        bool noWait, WriteFlags& flags);
  // Before a write: follows another writer's appends, a cut, a replacement or a removal.
  void prepareWrite(FileChannel& channel);
  // Opens the path again for a channel whose file was replaced or removed; released on failure.
  void reopen(FileChannel& channel);
  // Writes bytes at the channel's position, looping over partial writes and EINTR; done counts
  // what reached the file. EINTR only when a termination signal ended it.
  [[nodiscard]] SystemError writeOut(FileChannel& channel, std::span<const uint8_t> bytes,
                                     size_t& done);
  // Writes the whole buffer and empties it, or throws; after a termination the rest stays in it.
  void flushBuffer(FileChannel& channel);
  // A write of print output failed: releases the channel on a full disk, then throws.
  [[noreturn]] void failWrite(FileChannel& channel, SystemError error);
  // Closes the channel's handle and releases it, when it is still open.
  void release(int channel);
  // The termination signal that ends the current step; 0 for none or while stopping.
  int terminationSignal() const;
  [[noreturn]] void throwTermination() const;
  // retryInterrupted with this table's termination check.
  template <typename Call>
  SystemError retried(Call call) {
    return retryInterrupted(stopping_ ? TerminationCheck() : termination_, call);
  }
  bool holdsPath(const std::string& path) const;

  FileSystem& fs_;
  TerminationCheck termination_;
  std::map<int, FileChannel> channels_;
  std::optional<int> refusingLockHolder_;
  bool stopping_ = false;
};

}  // namespace dados
