// What one input of ncurses' wide-character key reading means as a key.
//
// ncurses yields either a key code (a decoded terminal sequence such as KEY_LEFT) or a character.
// Named keys map to the editor's actions; the Backspace key (KEY_BACKSPACE, DEL or Ctrl-H) is
// Backspace; other characters below 128 are bytes of the key table; a character above is typed as
// its code page 437 byte ("ñ" as A4h) when the code page has it as a typed character, and beeps
// otherwise. A key's byte is what the one-key answer returns: the character, 8 for Backspace, 13
// for ENTER, 0 for the keys without a character.
#pragma once

#include <cstdint>
#include <optional>

#include "console/key.h"

namespace dados {

// Codes that ncurses gives to the keys named only in the terminal's extended capabilities
// (Ctrl-Left, Ctrl-Right, Ctrl-End); 0 when the terminal has no such key.
struct ExtendedKeyCodes {
  int wordLeft = 0;
  int wordRight = 0;
  int deleteToEnd = 0;
};

// `isKeyCode`: ncurses reported a key code rather than a character. nullopt for an input that is
// no key (a change of the window size).
std::optional<Key> keyForCursesInput(bool isKeyCode, uint32_t value, const ExtendedKeyCodes& codes);

}  // namespace dados
