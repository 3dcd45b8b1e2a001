// The numbered file channels: the results file opened for appending, its output buffer, its column.
//
// A ChannelTable owns every open FileChannel from openForAppend until it is closed. Output waits in
// a 512-byte buffer and reaches the file in whole 512-byte writes while the channel is open, the
// rest when it is closed; a call that still has 512 bytes or more to give at the moment the buffer
// has just been written goes to the file directly. Appending starts at the first end-of-file mark
// 1Ah in the last 128 bytes of the file, else after its last byte; the file is never shortened and
// no mark is ever written.
//
// Every failure throws FatalError with its message; nothing is returned as an error. The mapping of
// the system's errors:
//   - open: a file whose permission bits grant write to nobody (read-only), or read to nobody (only
//     write access obtainable), and a directory, give "Path/File access error", whoever runs the
//     program; a missing directory "Path not found"; no free descriptor, or no room to create the
//     file, "Too many files"; a file busy as a running program "Permission denied";
//   - write and close: a full disk or quota (or a write that stores nothing) "Disk full", after the
//     channel has been closed and released; any other refused write or close "Path/File access
//     error", and the bytes of that write are dropped; a close keeps its first error;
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
#include <string>
#include <string_view>

#include "console/fatal_error.h"
#include "console/file_system.h"

namespace dados {

// The results-file rules.
inline constexpr size_t kChannelBufferSize = 512;
inline constexpr uint64_t kAppendScanLength = 128;  // bytes at the end searched for the mark
inline constexpr uint8_t kEndOfFileMark = 0x1A;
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
  uint16_t fill = 0;   // bytes waiting in buffer
  uint8_t column = 0;  // bytes of 20h and above since the last carriage return, modulo 256
};

class ChannelTable {
 public:
  // REQUIRES: fs outlives the table.
  explicit ChannelTable(FileSystem& fs);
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
  // not open is ignored. The channel is released even when this throws.
  void closeChannel(int channel);

  // Closes every open channel in number order; each failure is passed to onFailure and the loop
  // goes on with the next channel.
  void closeAllChannels(const std::function<void(const FatalError&)>& onFailure);

  // Deletes every ordinary file the name designates; "*" and "?" are allowed in its last component.
  // Files deleted before a failing match stay deleted.
  void deleteFiles(std::string_view name);

  bool isOpen(int channel) const { return channels_.contains(channel); }

 private:
  // Writes all bytes at the file position, looping over partial writes and EINTR.
  [[nodiscard]] SystemError writeAll(FileHandle handle, std::span<const uint8_t> bytes);
  // A write of print output failed: releases the channel on a full disk, then throws.
  [[noreturn]] void failWrite(FileChannel& channel, SystemError error);
  // Finds the append position of an open file and moves the file position there.
  [[nodiscard]] SystemError seekAppendPosition(FileHandle handle, uint64_t size);
  bool holdsPath(const std::string& path) const;

  FileSystem& fs_;
  std::map<int, FileChannel> channels_;
};

}  // namespace dados
