// Turning a file name into the full path that the channel table opens, compares and deletes.
//
// The full path is the current directory, read at the call, joined with the name; a name that
// starts with "/" is already a full path. The name is kept as written: no case folding, no cut to a
// short form, no drive letters ("C:x" is a name of three bytes). What still applies of the classic
// name rules, and what does not:
//   - a byte below 20h in the name gives "Bad file name" (a zero byte could not reach the system);
//   - "*" and "?" mark a wildcard name; they may stand only in the last component, elsewhere they
//     give "Bad file name";
//   - "." components and repeated "/" are dropped, so equal files give equal paths; ".." is left to
//     the system, which resolves it through links correctly;
//   - the bytes +,:;<=>[]|" and "\", leading and repeated dots, and paths of more than 129 bytes
//   are
//     ordinary on Linux and are accepted; a path too long for the system fails when it is used.
// A current directory that no longer exists gives "Path not found"; one that cannot be read
// otherwise gives "Device unavailable".
#pragma once

#include <string>
#include <string_view>

#include "results_file/file_system.h"
#include "stops/termination_signal.h"

namespace dados {

struct ResolvedPath {
  std::string path;       // the full path
  std::string directory;  // the path up to its last "/" ("/" for a file in the root)
  std::string fileName;   // the last component, wildcards included
  bool hasWildcard = false;
};

// Throws FatalError as described above. Reading the current directory is repeated when a signal
// interrupts it; a termination signal reported by the check ends it with TerminationRequest.
ResolvedPath resolvePath(FileSystem& fs, std::string_view name,
                         const TerminationCheck& termination = pendingTerminationSignal);

// Whether a directory entry matches a wildcard name: "*" stands for any run of bytes, empty
// included, "?" for exactly one byte, every other byte for itself (case counts). A wildcard never
// matches a leading "." (a hidden file) unless the pattern itself begins with ".".
bool matchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace dados
