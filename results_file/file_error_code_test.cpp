/*
 * Checks how a failed call's errno and the step it failed in become an error code, and that the
 * code is thrown with the caller's location. The first test feeds errno and step pairs straight to
 * fileErrorCode, so no file system is involved. The second goes through throwIfFileError, which
 * throws only when that mapping gives something other than kNone.
 */
#include "results_file/file_error_code.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "stops/fatal_error.h"

namespace dados {
namespace {

// One errno means different things in different steps: the table holds the errors that tell the
// steps apart, the other steps' answers being checked through the channel table and the followed
// file.
TEST(FileErrorCode, TheSameErrnoIsReadByTheStepItFailedIn) {
  // Some rows depend on the order of checks: EIO in kLookAtMatch gives kDeviceIoError because
  // device failures are tested before the step, which would answer kNone. EMFILE in kLock falls
  // through lockFailure to openFailure, hence kTooManyFiles.
  const struct {
    SystemError error;
    FileStep step;
    ErrorCode code;
  } cases[] = {
      {0, FileStep::kOpen, ErrorCode::kNone},
      {0, FileStep::kWrite, ErrorCode::kNone},
      {0, FileStep::kCurrentDirectory, ErrorCode::kNone},
      {ENOENT, FileStep::kCurrentDirectory, ErrorCode::kPathNotFound},
      {ENOENT, FileStep::kOpen, ErrorCode::kPathNotFound},
      {ENOENT, FileStep::kOpenCreated, ErrorCode::kFileNotFound},
      {ENOENT, FileStep::kWrite, ErrorCode::kPathFileAccessError},
      {ENOENT, FileStep::kLookAtMatch, ErrorCode::kNone},
      {ENOENT, FileStep::kDelete, ErrorCode::kFileNotFound},
      {EIO, FileStep::kCurrentDirectory, ErrorCode::kDeviceUnavailable},
      {EROFS, FileStep::kCurrentDirectory, ErrorCode::kDeviceUnavailable},
      {EIO, FileStep::kLock, ErrorCode::kDeviceIoError},
      {EIO, FileStep::kLookAtMatch, ErrorCode::kDeviceIoError},
      {EROFS, FileStep::kDelete, ErrorCode::kPermissionDenied},
      {ENXIO, FileStep::kWrite, ErrorCode::kDeviceUnavailable},
      {ENOSPC, FileStep::kOpen, ErrorCode::kTooManyFiles},
      {ENOSPC, FileStep::kWrite, ErrorCode::kDiskFull},
      {ENOSPC, FileStep::kDelete, ErrorCode::kFileNotFound},
      {EFBIG, FileStep::kWrite, ErrorCode::kDiskFull},
      {EACCES, FileStep::kOpen, ErrorCode::kPathFileAccessError},
      {EACCES, FileStep::kLock, ErrorCode::kPermissionDenied},
      {EACCES, FileStep::kDelete, ErrorCode::kPathFileAccessError},
      {EAGAIN, FileStep::kLock, ErrorCode::kPermissionDenied},
      {EAGAIN, FileStep::kWrite, ErrorCode::kDeviceTimeout},
      {ENOLCK, FileStep::kLock, ErrorCode::kNone},
      {EINVAL, FileStep::kLock, ErrorCode::kNone},
      {EINVAL, FileStep::kOpen, ErrorCode::kPathFileAccessError},
      {EMFILE, FileStep::kLock, ErrorCode::kTooManyFiles},
      {ETXTBSY, FileStep::kOpen, ErrorCode::kPermissionDenied},
      {ETXTBSY, FileStep::kWrite, ErrorCode::kPathFileAccessError},
  };
  for (const auto& c : cases) {
    // EXPECT_EQ lets the remaining rows run after a mismatch, so the message must identify the
    // row.
    EXPECT_EQ(fileErrorCode(c.error, c.step), c.code)
        << "errno " << c.error << " in step " << static_cast<int>(c.step);
  }
}

// The report's address is the failed call's own, not the helper's: each step keeps its own.
TEST(FileErrorCode, AnErrorIsThrownFromWhereTheCallFailed) {
  EXPECT_NO_THROW(throwIfFileError(0, FileStep::kOpen));
  // A nonzero errno still must not throw when its step maps it to kNone.
  EXPECT_NO_THROW(throwIfFileError(ENOLCK, FileStep::kLock));
  // The 2 is the distance to the throwing call below; a line added between them breaks the offset
  // check.
  const uint16_t line = __LINE__ + 2;
  try {
    throwIfFileError(ENOSPC, FileStep::kWrite);
    // Without this, a call that returned normally would skip the catch and pass.
    ADD_FAILURE() << "nothing thrown";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code(), ErrorCode::kDiskFull);
    EXPECT_EQ(e.location().offset, line);
    // The segment is compared with that of an error built here.
    EXPECT_EQ(e.location().segment, FatalError(ErrorCode::kDiskFull).location().segment);
  }
}

}  // namespace
}  // namespace dados
