#include "results_file/file_error_code.h"

#include <cerrno>
#include <optional>

#include "stops/fatal_error.h"

namespace dados {
namespace {

// Failures every step but reading the current directory can meet: a file system that refuses all
// writing, a missing device, a disk that fails.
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

ErrorCode openFailure(SystemError error, FileStep step) {
  switch (error) {
    case EMFILE:
    case ENFILE:
    case ENOSPC:  // no room for another entry: the classic full directory
    case EDQUOT:
      return ErrorCode::kTooManyFiles;
    case ENOENT:
      return step == FileStep::kOpenCreated ? ErrorCode::kFileNotFound : ErrorCode::kPathNotFound;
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

ErrorCode lockFailure(SystemError error) {
  switch (error) {
    case EAGAIN:  // another process holds a lock on it
    case EACCES:
      return ErrorCode::kPermissionDenied;
    case ENOLCK:  // a file system that cannot lock at all: the file is used without the lock
    case EINVAL:
    case EOPNOTSUPP:
      return ErrorCode::kNone;
    default:
      return openFailure(error, FileStep::kLock);
  }
}

ErrorCode writeFailure(SystemError error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // past the file-size limit
      return ErrorCode::kDiskFull;
    case EAGAIN:  // a pipe or device that cannot take the bytes now, after stopWaiting()
      return ErrorCode::kDeviceTimeout;
    default:
      return ErrorCode::kPathFileAccessError;
  }
}

ErrorCode deleteFailure(SystemError error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return ErrorCode::kPathFileAccessError;
    default:
      return ErrorCode::kFileNotFound;
  }
}

}  // namespace

ErrorCode fileErrorCode(SystemError error, FileStep step) {
  if (error == 0) return ErrorCode::kNone;
  if (step != FileStep::kCurrentDirectory) {
    if (const auto device = deviceFailure(error)) return *device;
  }
  switch (step) {
    case FileStep::kCurrentDirectory:
      return error == ENOENT ? ErrorCode::kPathNotFound : ErrorCode::kDeviceUnavailable;
    case FileStep::kOpen:
    case FileStep::kOpenCreated:
      return openFailure(error, step);
    case FileStep::kLock:
      return lockFailure(error);
    case FileStep::kWrite:
      return writeFailure(error);
    case FileStep::kLookAtMatch:
      return ErrorCode::kNone;  // gone meanwhile, or a dangling link: not a match
    case FileStep::kDelete:
      break;
  }
  return deleteFailure(error);
}

void throwIfFileError(SystemError error, FileStep step, std::source_location where) {
  if (const ErrorCode code = fileErrorCode(error, step); code != ErrorCode::kNone) {
    throw FatalError(code, where);
  }
}

}  // namespace dados
