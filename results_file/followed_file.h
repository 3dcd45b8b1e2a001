// The file a channel appends to: opened and locked for this run, and followed through what other
// writers do to it.
//
// Opening. The path is opened for reading and writing, or created empty when it is missing. A
// directory, and a file whose permission bits grant write to nobody (read-only) or read to nobody
// (only write access obtainable), is refused with "Path/File access error" whoever runs the
// program. A regular file then takes both kinds of exclusive advisory lock (FileSystem::
// lockExclusive), held until its handle is closed, so that a second run (of either program), or a
// tool that locks either way, is refused at its start with "Permission denied"; the process holding
// the lock is remembered for the closing note. A file system that cannot lock at all leaves the
// file unlocked, and so is a device, a pipe or a socket: two runs may share /dev/null.
//
// The append position. Output starts at the first end-of-file mark 1Ah in the last 128 bytes of
// the file as the run finds it, else after its last byte; the file is never shortened by the rule
// and no mark is ever written. Writes placed at the end go there atomically, so a line another
// process appends at the same moment is never overwritten; writes placed before the end go to the
// mark's place (the block writer, results_file/block_writer.h, keeps those clear of other writers).
//
// Other writers. Before every write, follow() checks that the path still names the open file and
// that its size is what this run last left (advance() counts the run's own bytes). If another
// process appended to it or cut it, every later write goes to the end of the file as it is then:
// the mark rule holds for the file as the run found it, never for bytes it did not write. If the
// path now names another file (replaced by a rename) or none, the path is opened again as above
// (created when missing, and locked), but a symbolic link found there is not followed ("Path/File
// access error": it may lead to a file the run must not write), and a lock of another process is
// waited for a short while before "Permission denied". Pipes and devices have no size to follow.
//
// Every failure throws FatalError with the code fileErrorCode gives
// (results_file/file_error_code.h). A call that a signal interrupts (EINTR) is made again, unless
// the context's check reports a termination signal: then the step ends with TerminationRequest.
// A handle that a failed opening had opened is closed again.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "report_format/report_format.h"
#include "results_file/file_system.h"
#include "stops/termination_signal.h"

namespace dados {

// The append rule: where in the last bytes of the file output starts.
inline constexpr uint64_t kAppendScanLength = 128;  // bytes at the end searched for the mark
inline constexpr uint8_t kEndOfFileMark = report_format::kEndOfFileMark;

// How long a file opened again after a replacement waits for another process's lock, in tries.
inline constexpr std::chrono::milliseconds kLockRetryInterval{50};
inline constexpr int kReplacementLockTries = 20;  // a second in all

// Which opening of the path.
enum class Opening : uint8_t {
  kAtStart,        // a symbolic link is followed; another process's lock refuses the file at once
  kAfterReplaced,  // a symbolic link is refused; another process's lock is waited for, briefly
};

// What opening and following a file go through, from the table that owns the files.
struct FollowContext {
  FileSystem& fs;
  TerminationCheck termination;  // empty: no termination signal ends a step
  bool noWait = false;  // a file opened now takes WriteFlags::noWait, and no lock is waited for
  std::optional<int>& refusingLockHolder;  // set when another process's lock refuses a file
};

// One open file as this run appends to it.
struct FollowedFile {
  // Opens or creates the file at path for appending, locked when it is a regular file, its writes
  // placed at the append position. When another process's lock refuses it, context.
  // refusingLockHolder is set to that process (0 when the lock does not tell) before "Permission
  // denied" is thrown.
  static FollowedFile open(std::string path, const FollowContext& context,
                           Opening opening = Opening::kAtStart);

  // Before a write: follows another writer's appends, a cut, a replacement or a removal. A failure
  // leaves the file open as it was, except a failed reopening, after which it is closed
  // (!isOpen()).
  void follow(const FollowContext& context);

  // Counts bytes of this run that reached the file at position.
  void advance(size_t written) {
    position += written;
    status.size = std::max(status.size, position);
  }

  bool isOpen() const { return handle >= 0; }
  // A regular file: it has a size, a lock and an end to append at; a device or pipe has none.
  bool isRegular() const { return status.isRegularFile; }
  // The next write goes before the end, to the mark's place in the file as the run found it.
  bool writesAtMark() const { return isRegular() && position < status.size; }

  std::string path;  // the full path from resolvePath, opened again when it names another file
  FileHandle handle = -1;
  FileStatus status;      // the open file as this run last left it: which file, and its size
  uint64_t position = 0;  // where the next write goes (the end, with flags.atEnd)
  WriteFlags flags;       // what the handle has now
};

}  // namespace dados
