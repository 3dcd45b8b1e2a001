// The file a channel appends to: opened and locked for this run, and followed through what other
// writers do to it.
//
// Opening. The path is opened for reading and writing, or created empty when it is missing. A
// directory, and a file whose permission bits grant write to nobody (read-only) or read to nobody
// (only write access obtainable), is refused with "Path/File access error" whoever runs the
// program. The open file then takes an exclusive advisory lock, held until its handle is closed,
// so that a second run (of either program) is refused at its start with "Permission denied"; the
// process holding the lock is remembered for the closing note. A file system that cannot lock at
// all leaves the file unlocked.
//
// The append position. Output starts at the first end-of-file mark 1Ah in the last 128 bytes of
// the file, else after its last byte; the file is never shortened and no mark is ever written.
// Writes that start at the end of the file go to the end atomically, so a line another process
// appends at the same moment is never overwritten; writes that start before a mark go to its place.
//
// Other writers. Before every write, follow() checks that the path still names the open file and
// that its size is what this run last left (advance() counts the run's own bytes). If another
// process appended to it or cut it, the next write goes to the file's append position as it is
// now; if the path now names another file (replaced by a rename) or none, the path is opened again
// as above (created when missing, and locked) and the output goes on there. Pipes and devices have
// no size to follow.
//
// Every failure throws FatalError with the code fileErrorCode gives
// (results_file/file_error_code.h). A call that a signal interrupts (EINTR) is made again, unless
// the context's check reports a termination signal: then the step ends with TerminationRequest.
// A handle that a failed opening had opened is closed again.
#pragma once

#include <algorithm>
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

// What opening and following a file go through, from the table that owns the files.
struct FollowContext {
  FileSystem& fs;
  TerminationCheck termination;            // empty: no termination signal ends a step
  bool noWait = false;                     // a file opened now takes WriteFlags::noWait
  std::optional<int>& refusingLockHolder;  // set when another process's lock refuses a file
};

// One open file as this run appends to it.
struct FollowedFile {
  // Opens or creates the file at path for appending, locked, its writes placed at the append
  // position. When another process's lock refuses it, context.refusingLockHolder is set to that
  // process (0 when the lock does not tell) before "Permission denied" is thrown.
  static FollowedFile open(std::string path, const FollowContext& context);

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

  std::string path;  // the full path from resolvePath, opened again when it names another file
  FileHandle handle = -1;
  FileStatus status;      // the open file as this run last left it: which file, and its size
  uint64_t position = 0;  // where the next write goes (the end, with flags.atEnd)
  WriteFlags flags;       // what the handle has now
};

}  // namespace dados
