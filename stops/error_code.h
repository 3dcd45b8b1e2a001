// Error codes and the message catalogue.
//
// An error code is an unsigned 16-bit value: the high byte is a group, the low byte a number within
// it. A code whose high byte is 0 is an ordinary numbered error and is looked up in group 10h.
// Every text that a stop or a re-prompt shows comes from messageText(); a code that is not in the
// catalogue reads as "Unprintable error".
#pragma once

#include <cstdint>
#include <string_view>

namespace dados {

enum class ErrorCode : uint16_t {
  kNone = 0x0000,
  // Group 10h, numbered errors (also reachable with a high byte of 0).
  kIllegalFunctionCall = 0x1005,
  kOverflow = 0x1006,
  kOutOfMemory = 0x1007,
  kSubscriptOutOfRange = 0x1009,
  kDivisionByZero = 0x100B,
  kTypeMismatch = 0x100D,
  kOutOfStringSpace = 0x100E,
  kDeviceTimeout = 0x1018,
  kDeviceFault = 0x1019,
  kOutOfPaper = 0x101B,
  kBadFileNameOrNumber = 0x1034,
  kFileNotFound = 0x1035,
  kBadFileMode = 0x1036,
  kFileAlreadyOpen = 0x1037,
  kDeviceIoError = 0x1039,
  kDiskFull = 0x103D,
  kInputPastEndOfFile = 0x103E,
  kBadFileName = 0x1040,
  kTooManyFiles = 0x1043,
  kDeviceUnavailable = 0x1044,
  kPermissionDenied = 0x1046,
  kDiskNotReady = 0x1047,
  kDiskMediaError = 0x1048,
  kPathFileAccessError = 0x104B,
  kPathNotFound = 0x104C,
  kUnprintableError = 0x10FF,
  // Group 80h, pieces of reports and prompts.
  kRedoFromStart = 0x8000,
  kHitAnyKey = 0x8007,
  kIn = 0x8008,
  kModule = 0x800B,
  kAtAddress = 0x800C,
  kBreak = 0x800D,
  // Group 98h, start-up stops.
  kStartupOutOfMemory = 0x9802,
  // Group 9Ah, start-up errors of the lowest level.
  kDosVersion = 0x9A04,
  kRunTimeError = 0x9AFF,
};

// Codes from here up are reported without the location part.
inline constexpr uint16_t kFirstCodeWithoutLocation = 0x9800;
// Codes from here up are reported without " in ".
inline constexpr uint16_t kFirstCodeWithoutIn = 0x9400;

constexpr uint16_t codeValue(ErrorCode code) { return static_cast<uint16_t>(code); }

// The catalogue text of a code; a high byte of 0 means group 10h; unknown keys give the text of
// 10FFh.
std::string_view messageText(uint16_t code);
inline std::string_view messageText(ErrorCode code) { return messageText(codeValue(code)); }

}  // namespace dados
