#include "terminal/curses_key_map.h"

#include <curses.h>

#include "console/code_page_437.h"

namespace dados {
namespace {

constexpr uint32_t kFirstNonAscii = 0x80;
constexpr uint32_t kDeleteByte = 0x7F;
constexpr uint8_t kBackspaceByte = 8;
constexpr uint8_t kEnterByte = 13;
constexpr int kFunctionKeys = 12;
constexpr uint8_t kNoCharacter = 0;

constexpr Key kBackspace{KeyAction::kBackspace, kBackspaceByte};
constexpr Key kNoKeyBeep{KeyAction::kBeep, kNoCharacter};

constexpr Key withoutCharacter(KeyAction action) { return Key{action, kNoCharacter}; }

Key keyForCode(int code, const ExtendedKeyCodes& codes) {
  switch (code) {
    case KEY_LEFT:
      return withoutCharacter(KeyAction::kLeft);
    case KEY_RIGHT:
      return withoutCharacter(KeyAction::kRight);
    case KEY_HOME:
      return withoutCharacter(KeyAction::kHome);
    case KEY_END:
      return withoutCharacter(KeyAction::kEnd);
    case KEY_IC:
      return withoutCharacter(KeyAction::kToggleInsert);
    case KEY_DC:
      return withoutCharacter(KeyAction::kDelete);
    case KEY_BACKSPACE:
      return kBackspace;
    case KEY_ENTER:
      return Key{KeyAction::kEnter, kEnterByte};
    case KEY_BREAK:
      return withoutCharacter(KeyAction::kBreak);
    default:
      break;
  }
  if (code >= KEY_F(1) && code <= KEY_F(kFunctionKeys))
    return withoutCharacter(KeyAction::kFunctionKey);
  if (code == codes.wordLeft) return withoutCharacter(KeyAction::kWordLeft);
  if (code == codes.wordRight) return withoutCharacter(KeyAction::kWordRight);
  if (code == codes.deleteToEnd) return withoutCharacter(KeyAction::kDeleteToEnd);
  // Up, Down, PgUp, PgDn, Ctrl-Home, the shifted function keys and every other named key.
  return kNoKeyBeep;
}

Key keyForCharacter(uint32_t character) {
  if (character == kDeleteByte) return kBackspace;
  if (character < kFirstNonAscii) return keyForByte(static_cast<uint8_t>(character));
  const std::optional<uint8_t> byte = codePage437ForUnicode(character);
  if (!byte) return kNoKeyBeep;
  // A glyph of a control byte that the key table makes a command (the note for CR, say) would
  // act as that command; it is no character that can be typed.
  const Key key = keyForByte(*byte);
  return key.action == KeyAction::kType ? key : kNoKeyBeep;
}

}  // namespace

std::optional<Key> keyForCursesInput(bool isKeyCode, uint32_t value,
                                     const ExtendedKeyCodes& codes) {
  if (!isKeyCode) return keyForCharacter(value);
  const int code = static_cast<int>(value);
  if (code == KEY_RESIZE) return std::nullopt;
  return keyForCode(code, codes);
}

}  // namespace dados
