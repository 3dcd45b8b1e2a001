/*
 * Checks the translation of one ncurses input into a key, with no terminal opened: the codes and
 * characters are passed in directly. A table covers both routes, key codes and characters, against
 * one set of extended codes. Two further tests cover the input that yields no key and a terminal
 * without the extended keys.
 */
#include "terminal/curses_key_map.h"

#include <curses.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace dados {
namespace {

// Above KEY_MAX, so they cannot equal a code that ncurses names itself. The gaps between them
// leave KEY_MAX + 8 free as a code that matches nothing and must beep.
constexpr ExtendedKeyCodes kCodes{KEY_MAX + 7, KEY_MAX + 9, KEY_MAX + 11};

// `isKeyCode` decides how `value` is read: 8 as a character is Ctrl-H, while KEY_BACKSPACE counts
// only as a key code.
struct InputCase {
  const char* name;
  bool isKeyCode;
  uint32_t value;
  Key key;
};

constexpr Key none(KeyAction action) { return Key{action, 0}; }

// Characters are tested before conversion and bytes after it: character 7Fh is Backspace, but the
// house glyph converts to byte 7Fh and is typed. The note glyph converts to 13, whose key is ENTER
// and not a typed one, so it beeps.
TEST(CursesKeyMapTest, InputsMapToTheEditorsKeys) {
  const InputCase cases[] = {
      {"Left", true, KEY_LEFT, none(KeyAction::kLeft)},
      {"Right", true, KEY_RIGHT, none(KeyAction::kRight)},
      {"Home", true, KEY_HOME, none(KeyAction::kHome)},
      {"End", true, KEY_END, none(KeyAction::kEnd)},
      {"Ins", true, KEY_IC, none(KeyAction::kToggleInsert)},
      {"Del", true, KEY_DC, none(KeyAction::kDelete)},
      {"Ctrl-Left", true, KEY_MAX + 7, none(KeyAction::kWordLeft)},
      {"Ctrl-Right", true, KEY_MAX + 9, none(KeyAction::kWordRight)},
      {"Ctrl-End", true, KEY_MAX + 11, none(KeyAction::kDeleteToEnd)},
      {"F1", true, static_cast<uint32_t>(KEY_F(1)), none(KeyAction::kFunctionKey)},
      {"F12", true, static_cast<uint32_t>(KEY_F(12)), none(KeyAction::kFunctionKey)},
      {"Shift-F1 (F13)", true, static_cast<uint32_t>(KEY_F(13)), none(KeyAction::kBeep)},
      {"Up", true, KEY_UP, none(KeyAction::kBeep)},
      {"Down", true, KEY_DOWN, none(KeyAction::kBeep)},
      {"PgUp", true, KEY_PPAGE, none(KeyAction::kBeep)},
      {"PgDn", true, KEY_NPAGE, none(KeyAction::kBeep)},
      {"an unknown extended key", true, KEY_MAX + 8, none(KeyAction::kBeep)},
      {"Backspace key", true, KEY_BACKSPACE, Key{KeyAction::kBackspace, 8}},
      {"keypad ENTER", true, KEY_ENTER, Key{KeyAction::kEnter, 13}},
      {"Break", true, KEY_BREAK, none(KeyAction::kBreak)},
      {"DEL byte", false, 0x7F, Key{KeyAction::kBackspace, 8}},
      {"Ctrl-H", false, 8, Key{KeyAction::kBackspace, 8}},
      {"ENTER", false, 13, Key{KeyAction::kEnter, 13}},
      {"Ctrl-J", false, 10, Key{KeyAction::kLineFeed, 10}},
      {"Ctrl-C", false, 3, Key{KeyAction::kBreak, 3}},
      {"ESC", false, 27, Key{KeyAction::kEraseAnswer, 27}},
      {"Ctrl-A is typed", false, 1, typedKey(1)},
      {"digit", false, '7', typedKey('7')},
      {"n tilde", false, U'ñ', typedKey(0xA4)},
      {"inverted question mark", false, U'¿', typedKey(0xA8)},
      {"a box corner", false, U'╔', typedKey(0xC9)},
      {"the house glyph is typed, not Backspace", false, U'⌂', typedKey(0x7F)},
      {"the smiling face is Ctrl-A typed", false, U'☺', typedKey(1)},
      {"the note glyph of CR is no ENTER", false, U'♪', none(KeyAction::kBeep)},
      {"a character outside the code page", false, U'€', none(KeyAction::kBeep)},
      {"another one", false, U'ã', none(KeyAction::kBeep)},
  };
  for (const InputCase& c : cases) {
    EXPECT_EQ(keyForCursesInput(c.isKeyCode, c.value, kCodes), std::optional<Key>(c.key)) << c.name;
  }
}

// An empty result, unlike a beep key, lets the key source redraw and go on waiting.
TEST(CursesKeyMapTest, WindowSizeChangeIsNoKey) {
  EXPECT_EQ(keyForCursesInput(true, KEY_RESIZE, kCodes), std::nullopt);
}

TEST(CursesKeyMapTest, MissingExtendedKeysMatchNothing) {
  // All three codes are 0, so KEY_MAX + 7, Ctrl-Left under kCodes, falls through to the beep.
  const ExtendedKeyCodes missing{};
  EXPECT_EQ(keyForCursesInput(true, KEY_LEFT, missing), std::optional<Key>(none(KeyAction::kLeft)));
  EXPECT_EQ(keyForCursesInput(true, KEY_MAX + 7, missing),
            std::optional<Key>(none(KeyAction::kBeep)));
}

}  // namespace
}  // namespace dados
