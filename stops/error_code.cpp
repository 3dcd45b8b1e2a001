/*
 * Turns a 16-bit error code into its text by a linear search of a constant table. The code is
 * first normalised to a full key, so a bare number and its group 10h form reach the same row. A
 * key without a row gets the text of kUnprintableError.
 */
#include "stops/error_code.h"

#include <array>
#include <utility>

namespace dados {
namespace {

struct CatalogueRow {
  ErrorCode code;
  std::string_view text;
};

// Each text must stay a string literal: FatalError::what() hands out data() as a C string, which
// needs the terminating zero and storage that lasts. Row order is free while the codes differ; two
// codes may share a text, as both "Out of memory" rows do.
constexpr std::array kCatalogue = {
    CatalogueRow{ErrorCode::kIllegalFunctionCall, "Illegal function call"},
    CatalogueRow{ErrorCode::kOverflow, "Overflow"},
    CatalogueRow{ErrorCode::kOutOfMemory, "Out of memory"},
    CatalogueRow{ErrorCode::kSubscriptOutOfRange, "Subscript out of range"},
    CatalogueRow{ErrorCode::kDivisionByZero, "Division by zero"},
    CatalogueRow{ErrorCode::kTypeMismatch, "Type mismatch"},
    CatalogueRow{ErrorCode::kOutOfStringSpace, "Out of string space"},
    CatalogueRow{ErrorCode::kDeviceTimeout, "Device timeout"},
    CatalogueRow{ErrorCode::kDeviceFault, "Device fault"},
    CatalogueRow{ErrorCode::kOutOfPaper, "Out of paper"},
    CatalogueRow{ErrorCode::kBadFileNameOrNumber, "Bad file name or number"},
    CatalogueRow{ErrorCode::kFileNotFound, "File not found"},
    CatalogueRow{ErrorCode::kBadFileMode, "Bad file mode"},
    CatalogueRow{ErrorCode::kFileAlreadyOpen, "File already open"},
    CatalogueRow{ErrorCode::kDeviceIoError, "Device I/O error"},
    CatalogueRow{ErrorCode::kDiskFull, "Disk full"},
    CatalogueRow{ErrorCode::kInputPastEndOfFile, "Input past end of file"},
    CatalogueRow{ErrorCode::kBadFileName, "Bad file name"},
    CatalogueRow{ErrorCode::kTooManyFiles, "Too many files"},
    CatalogueRow{ErrorCode::kDeviceUnavailable, "Device unavailable"},
    CatalogueRow{ErrorCode::kPermissionDenied, "Permission denied"},
    CatalogueRow{ErrorCode::kDiskNotReady, "Disk not ready"},
    CatalogueRow{ErrorCode::kDiskMediaError, "Disk-media error"},
    CatalogueRow{ErrorCode::kPathFileAccessError, "Path/File access error"},
    CatalogueRow{ErrorCode::kPathNotFound, "Path not found"},
    CatalogueRow{ErrorCode::kUnprintableError, "Unprintable error"},
    CatalogueRow{ErrorCode::kRedoFromStart, "Redo from start"},
    CatalogueRow{ErrorCode::kHitAnyKey, "Hit any key to return to system"},
    CatalogueRow{ErrorCode::kIn, " in "},
    CatalogueRow{ErrorCode::kModule, "module "},
    CatalogueRow{ErrorCode::kAtAddress, " at address "},
    CatalogueRow{ErrorCode::kBreak, "*Break*"},
    CatalogueRow{ErrorCode::kStartupOutOfMemory, "Out of memory"},
    CatalogueRow{ErrorCode::kDosVersion, "R6004\r\n- DOS 2.10 or later required"},
    CatalogueRow{ErrorCode::kRunTimeError, "\r\nrun-time error "},
};

constexpr uint16_t kNumberedGroup = 0x1000;

}  // namespace

std::string_view messageText(uint16_t code) {
  // 0x0009 becomes 0x1009, while 0x800B has a group and stays as it is. kNone becomes 0x1000,
  // which has no row.
  const uint16_t key = (code >> 8) == 0 ? static_cast<uint16_t>(kNumberedGroup | code) : code;
  for (const CatalogueRow& row : kCatalogue) {
    if (codeValue(row.code) == key) return row.text;
  }
  // Searches once more with 0x10FF. That row must stay in the table, or this call would repeat
  // without end.
  return messageText(ErrorCode::kUnprintableError);
}

}  // namespace dados
