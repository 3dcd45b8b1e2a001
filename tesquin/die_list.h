// Entry of the mixed dice: one question per die, each answer turned into a DieSpec.
//
// An answer V > 0 is a die of faces 1 .. V that is added, V < 0 one of faces V .. -1 (a die of -V
// faces subtracted); 0 is asked again. Each die gets a 5-character label, " d6  " or "-d20 ", cut
// to 5 characters (" d100" for 1000).
#pragma once

#include <array>
#include <cstdint>

#include "frame/dice_program.h"
#include "frame/table.h"
#include "tesquin/die.h"

namespace dados {

inline constexpr std::string_view kDieQuestion = "\xA8Valor del dado n\xA7";

struct SumRange {
  int16_t lo;
  int16_t hi;
};

std::array<char, kDieLabelLength> dieLabel(int16_t value);

// The die with answer `value`, `current` at `low`. REQUIRES: value != 0.
DieSpec dieFor(int16_t value);

// Asks every die of `dice` and returns the sums of the low and of the high faces (16-bit sums).
SumRange readDieList(Table<DieSpec>& dice, DialogueIo& io);

}  // namespace dados
