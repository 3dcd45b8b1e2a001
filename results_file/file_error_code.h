// The errors a failed call of the results file's file system stops a run with.
//
// errno is mapped here and only here: every step of the results file (reading the current
// directory, opening and locking the file, writing and closing it, deleting files) hands the errno
// of a failed call to fileErrorCode with the step it was in and stops with the code it answers.
//   - opening: a missing directory "Path not found", the file missing right after it was created
//     "File not found"; no free descriptor, or no room to create the file, "Too many files"; a name
//     too long "Bad file name"; a file busy as a running program "Permission denied"; any other
//     refusal (a directory, no permission) "Path/File access error";
//   - locking: a file locked by another process "Permission denied"; a file system that cannot
//     lock at all is no error (the file is used unlocked); else as opening;
//   - writing and closing (and looking at the file before a write): a full disk or quota, or a file
//     past the size limit, "Disk full"; a pipe or device that cannot take the bytes without waiting
//     "Device timeout"; any other refusal "Path/File access error";
//   - deleting: a refused deletion "Path/File access error", any other failure "File not found";
//     a file that a wildcard matched and that cannot be looked at is no match, and no error;
//   - in every step but reading the current directory, a read-only file system gives "Permission
//     denied", a missing device "Device unavailable", an I/O error "Device I/O error";
//   - reading the current directory: one that no longer exists "Path not found", any other failure
//     "Device unavailable".
#pragma once

#include <cstdint>
#include <source_location>

#include "results_file/file_system.h"
#include "stops/error_code.h"

namespace dados {

// The step of the results file in which a call failed.
enum class FileStep : uint8_t {
  kCurrentDirectory,  // reading the current directory to resolve a name
  kOpen,              // opening or creating the file, looking at it, finding its append position
  kOpenCreated,       // opening the file that was just created
  kLock,              // taking the file's lock
  kWrite,             // writing and closing, and following other writers before a write
  kLookAtMatch,       // looking at a file that a name to delete matched
  kDelete,            // listing the directory of a wildcard name, deleting a file
};

// The error that a failure of this step stops with; kNone for success and for a failure that is no
// error of the step (a file system without locks, a match that cannot be looked at).
ErrorCode fileErrorCode(SystemError error, FileStep step);

// Throws FatalError with that error, located where the failed call was made, unless it is kNone.
void throwIfFileError(SystemError error, FileStep step,
                      std::source_location where = std::source_location::current());

}  // namespace dados
