// Named keys for the editor's tests, with the byte that the one-key answer would return for each.
#pragma once

#include "console/key.h"

namespace dados::test_keys {

constexpr Key kEnter{KeyAction::kEnter, 13};
constexpr Key kBackspace{KeyAction::kBackspace, 8};
// A byte of 0 stands for a key without a character, here and in the keys below.
constexpr Key kDel{KeyAction::kDelete, 0};
constexpr Key kLeft{KeyAction::kLeft, 0};
constexpr Key kRight{KeyAction::kRight, 0};
constexpr Key kHome{KeyAction::kHome, 0};
constexpr Key kEnd{KeyAction::kEnd, 0};
constexpr Key kWordLeft{KeyAction::kWordLeft, 0};
constexpr Key kWordRight{KeyAction::kWordRight, 0};
constexpr Key kDeleteToEnd{KeyAction::kDeleteToEnd, 0};
// Esc and Ctrl-U share one action and differ only in their byte, 27 against 21.
constexpr Key kEsc{KeyAction::kEraseAnswer, 27};
constexpr Key kCtrlU{KeyAction::kEraseAnswer, 21};
constexpr Key kIns{KeyAction::kToggleInsert, 0};
constexpr Key kTab{KeyAction::kTab, 9};
// Not the same as Enter: byte 10 has an action of its own, while Enter carries 13.
constexpr Key kCtrlJ{KeyAction::kLineFeed, 10};
constexpr Key kCtrlT{KeyAction::kToggleKeyLine, 20};
constexpr Key kF1{KeyAction::kFunctionKey, 0};
// Up is given the beep action, not a cursor movement.
constexpr Key kUp{KeyAction::kBeep, 0};
constexpr Key kBreak{KeyAction::kBreak, 3};

}  // namespace dados::test_keys
