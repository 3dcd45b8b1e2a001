// The kernel's table of file locks (/proc/locks), read for the process that holds an flock lock.
//
// A line reads "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF": its number, the kind of lock,
// its mode and access, the holder's process, the file (device as hexadecimal major:minor, then the
// inode) and the range. Lines of processes waiting for a lock carry a "->" after the number.
#pragma once

#include <string_view>

namespace dados {

// The process holding an flock lock on `file` ("major:minor:inode", as the table writes it) in
// `table`, or 0 when no line names one. Waiting processes and other kinds of lock are no holders.
int flockHolderIn(std::string_view table, std::string_view file);

}  // namespace dados
