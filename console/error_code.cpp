/*
 * Turns a 16-bit message code into its text by searching a fixed table from the top. A code with
 * an empty high byte is first moved into a common group, other codes are looked up as they stand,
 * and a code without a row gets the text of kUnprintableError.
 */
#include "console/error_code.h"

#include <array>
#include <utility>

namespace dados {
namespace {

// The key is the full 16-bit code, group in the high byte and number in the low byte.
struct CatalogueRow {
  uint16_t key;
  std::string_view text;
};

// Keys must be unique, as the first match wins; texts may repeat, as "Out of memory" does under
// 1007h and 9802h. The texts are literals, so a returned view stays valid for the whole run.
constexpr std::array kCatalogue = {
    CatalogueRow{0x1005, "Illegal function call"},
    CatalogueRow{0x1006, "Overflow"},
    CatalogueRow{0x1007, "Out of memory"},
    CatalogueRow{0x1009, "Subscript out of range"},
    CatalogueRow{0x100B, "Division by zero"},
    CatalogueRow{0x100D, "Type mismatch"},
    CatalogueRow{0x100E, "Out of string space"},
    CatalogueRow{0x1018, "Device timeout"},
    CatalogueRow{0x1019, "Device fault"},
    CatalogueRow{0x101B, "Out of paper"},
    CatalogueRow{0x1034, "Bad file name or number"},
    CatalogueRow{0x1035, "File not found"},
    CatalogueRow{0x1036, "Bad file mode"},
    CatalogueRow{0x1037, "File already open"},
    CatalogueRow{0x1039, "Device I/O error"},
    CatalogueRow{0x103D, "Disk full"},
    CatalogueRow{0x103E, "Input past end of file"},
    CatalogueRow{0x1040, "Bad file name"},
    CatalogueRow{0x1043, "Too many files"},
    CatalogueRow{0x1044, "Device unavailable"},
    CatalogueRow{0x1046, "Permission denied"},
    CatalogueRow{0x1047, "Disk not ready"},
    CatalogueRow{0x1048, "Disk-media error"},
    CatalogueRow{0x104B, "Path/File access error"},
    CatalogueRow{0x104C, "Path not found"},
    CatalogueRow{0x10FF, "Unprintable error"},
    CatalogueRow{0x8000, "Redo from start"},
    CatalogueRow{0x8007, "Hit any key to return to system"},
    CatalogueRow{0x8008, " in "},
    CatalogueRow{0x800B, "module "},
    CatalogueRow{0x800C, " at address "},
    CatalogueRow{0x800D, "*Break*"},
    CatalogueRow{0x9802, "Out of memory"},
    CatalogueRow{0x9A04, "R6004\r\n- DOS 2.10 or later required"},
    CatalogueRow{0x9AFF, "\r\nrun-time error "},
};

constexpr uint16_t kNumberedGroup = 0x1000;

}  // namespace

std::string_view messageText(uint16_t code) {
  // Code 35h becomes 1035h, "File not found", while 8007h has a group already and stays as it is.
  const uint16_t key = (code >> 8) == 0 ? static_cast<uint16_t>(kNumberedGroup | code) : code;
  for (const CatalogueRow& row : kCatalogue) {
    if (row.key == key) return row.text;
  }
  // The fallback is itself a lookup, so it relies on the catalogue holding a row for this error.
  return messageText(ErrorCode::kUnprintableError);
}

}  // namespace dados
