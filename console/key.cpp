#include "console/key.h"

#include <array>

namespace dados {
namespace {

constexpr uint8_t kFirstPrintable = 32;

// Control bytes 0 to 31 as answer keys; kType marks the ones shown as their glyph.
constexpr std::array<KeyAction, kFirstPrintable> kControlKeys = {
    KeyAction::kBeep,           // 0  Ctrl-@
    KeyAction::kType,           // 1  Ctrl-A
    KeyAction::kWordLeft,       // 2  Ctrl-B
    KeyAction::kBreak,          // 3  Ctrl-C
    KeyAction::kType,           // 4  Ctrl-D
    KeyAction::kDeleteToEnd,    // 5  Ctrl-E
    KeyAction::kWordRight,      // 6  Ctrl-F
    KeyAction::kBeep,           // 7  Ctrl-G
    KeyAction::kBackspace,      // 8  Ctrl-H
    KeyAction::kTab,            // 9  Ctrl-I
    KeyAction::kLineFeed,       // 10 Ctrl-J
    KeyAction::kHome,           // 11 Ctrl-K
    KeyAction::kBeep,           // 12 Ctrl-L
    KeyAction::kEnter,          // 13 Ctrl-M
    KeyAction::kEnd,            // 14 Ctrl-N
    KeyAction::kType,           // 15 Ctrl-O
    KeyAction::kType,           // 16 Ctrl-P
    KeyAction::kType,           // 17 Ctrl-Q
    KeyAction::kToggleInsert,   // 18 Ctrl-R
    KeyAction::kType,           // 19 Ctrl-S
    KeyAction::kToggleKeyLine,  // 20 Ctrl-T
    KeyAction::kEraseAnswer,    // 21 Ctrl-U
    KeyAction::kType,           // 22 Ctrl-V
    KeyAction::kType,           // 23 Ctrl-W
    KeyAction::kType,           // 24 Ctrl-X
    KeyAction::kType,           // 25 Ctrl-Y
    KeyAction::kType,           // 26 Ctrl-Z
    KeyAction::kEraseAnswer,    // 27 ESC
    KeyAction::kRight,          // 28 Ctrl-Backslash
    KeyAction::kLeft,           // 29 Ctrl-]
    KeyAction::kBeep,           // 30 Ctrl-^
    KeyAction::kBeep,           // 31 Ctrl-_
};

}  // namespace

Key keyForByte(uint8_t byte) {
  if (byte >= kFirstPrintable) return typedKey(byte);
  return Key{kControlKeys[byte], byte};
}

}  // namespace dados
