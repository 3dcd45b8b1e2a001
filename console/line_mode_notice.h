// Why a terminal is not drawn as a screen, and the line that tells the user so.
//
// A terminal whose type (TERM) is unset, empty, unknown, or describes no way to place the cursor
// (such as "dumb") runs the dialogue in line mode. lineModeNotice is the one Spanish line, in code
// page 437 and ending with LF, that says so at the start, naming the TERM value; bytes of the value
// outside printable ASCII are shown as "?" and a value longer than kShownTermLength is cut, so the
// notice stays one line and carries no terminal control.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dados {

enum class TerminalType : uint8_t {
  kScreen,              // cursor addressing: the screen is drawn
  kUnset,               // TERM is not in the environment
  kEmpty,               // TERM is empty
  kUnknown,             // no terminal description of that name
  kNoCursorAddressing,  // a description without cursor addressing
};

inline constexpr size_t kShownTermLength = 40;

// REQUIRES: type != kScreen.
std::string lineModeNotice(TerminalType type, std::string_view term);

}  // namespace dados
