/*
 * Checks keyForByte over its whole input range, the 32 control bytes against a table and the other
 * 224 in a loop. Both tests compare whole Key values, so the byte carried in the key is checked
 * along with the action. The table repeats the expected mapping instead of reading it from the
 * code under test, so changing a control key means changing both places.
 */
#include "console/key.h"

#include <gtest/gtest.h>

#include <array>

namespace dados {
namespace {

// Holds no byte value: the row's index is the byte, so moving a row changes which byte it
// describes.
struct ControlByte {
  const char* name;
  KeyAction action;
};

// The dialogue's editing keys by control byte, row k for the byte k.
constexpr std::array<ControlByte, 32> kControlBytes = {{
    {"Ctrl-@", KeyAction::kBeep},          {"Ctrl-A", KeyAction::kType},
    {"Ctrl-B", KeyAction::kWordLeft},      {"Ctrl-C", KeyAction::kBreak},
    {"Ctrl-D", KeyAction::kType},          {"Ctrl-E", KeyAction::kDeleteToEnd},
    {"Ctrl-F", KeyAction::kWordRight},     {"Ctrl-G", KeyAction::kBeep},
    {"Ctrl-H", KeyAction::kBackspace},     {"Ctrl-I", KeyAction::kTab},
    {"Ctrl-J", KeyAction::kLineFeed},      {"Ctrl-K", KeyAction::kHome},
    {"Ctrl-L", KeyAction::kBeep},          {"Ctrl-M", KeyAction::kEnter},
    {"Ctrl-N", KeyAction::kEnd},           {"Ctrl-O", KeyAction::kType},
    {"Ctrl-P", KeyAction::kType},          {"Ctrl-Q", KeyAction::kType},
    {"Ctrl-R", KeyAction::kToggleInsert},  {"Ctrl-S", KeyAction::kType},
    {"Ctrl-T", KeyAction::kToggleKeyLine}, {"Ctrl-U", KeyAction::kEraseAnswer},
    {"Ctrl-V", KeyAction::kType},          {"Ctrl-W", KeyAction::kType},
    {"Ctrl-X", KeyAction::kType},          {"Ctrl-Y", KeyAction::kType},
    {"Ctrl-Z", KeyAction::kType},          {"ESC", KeyAction::kEraseAnswer},
    {"Ctrl-Backslash", KeyAction::kRight}, {"Ctrl-]", KeyAction::kLeft},
    {"Ctrl-^", KeyAction::kBeep},          {"Ctrl-_", KeyAction::kBeep},
}};

TEST(KeyForByte, ControlBytesAreTheEditingKeysOfTheDialogue) {
  for (int byte = 0; byte < 32; ++byte) {
    const ControlByte& expected = kControlBytes[byte];
    EXPECT_EQ(keyForByte(static_cast<uint8_t>(byte)),
              (Key{expected.action, static_cast<uint8_t>(byte)}))
        << expected.name << " (byte " << byte << ")";
  }
}

// The counter is an int because a uint8_t wraps from 255 to 0 and the loop would never end.
TEST(KeyForByte, EveryByteFromTheBlankUpIsTyped) {
  // The blank, 127 and 255 are the edges; every byte between is a character as well.
  for (int byte = 32; byte <= 255; ++byte) {
    EXPECT_EQ(keyForByte(static_cast<uint8_t>(byte)), typedKey(static_cast<uint8_t>(byte)))
        << "byte " << byte;
  }
}

}  // namespace
}  // namespace dados
