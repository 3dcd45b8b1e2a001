// Keys as the line editor sees them.
//
// A key source decodes its input once into Key values; the editor dispatches on `action` and never
// sees terminal sequences or raw bytes. `byte` is what the one-key answer returns for the key: the
// character's code, 0 for a key without a character, 3 for Ctrl-C.
#pragma once

#include <cstdint>

namespace dados {

enum class KeyAction : uint8_t {
  kType,           // a character typed into the answer; `byte` is the character
  kEnter,          // ENTER, Ctrl-M
  kBackspace,      // Backspace, Ctrl-H
  kDelete,         // Del
  kLeft,           // Left, Ctrl-]
  kRight,          // Right, Ctrl-Backslash
  kHome,           // Home, Ctrl-K
  kEnd,            // End, Ctrl-N
  kWordLeft,       // Ctrl-Left, Ctrl-B
  kWordRight,      // Ctrl-Right, Ctrl-F
  kDeleteToEnd,    // Ctrl-End, Ctrl-E
  kEraseAnswer,    // ESC, Ctrl-U
  kToggleInsert,   // Ins, Ctrl-R
  kTab,            // TAB, Ctrl-I
  kLineFeed,       // Ctrl-J: nothing, but insert mode goes off
  kToggleKeyLine,  // Ctrl-T: the function-key line on row 25
  kFunctionKey,    // F1 to F12: nothing
  kBreak,          // Ctrl-C, Ctrl-Break
  kBeep,           // every other key without a character
};

struct Key {
  KeyAction action;
  uint8_t byte;

  friend bool operator==(const Key&, const Key&) = default;
};

// The meaning of a single byte in an answer: control bytes are the editor's control-key commands,
// every other byte (and the control characters that have a glyph) is a typed character.
Key keyForByte(uint8_t byte);

// A character key.
constexpr Key typedKey(uint8_t byte) { return Key{KeyAction::kType, byte}; }

}  // namespace dados
