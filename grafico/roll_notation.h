// The usual dice notation of a roll on the command line: "3d6-11", "2d10-d6-11", "1000d6",
// "d20+d4+2".
//
// A roll is terms joined by "+" or "-" (the first may carry a sign too): "NdT" (N dice of T
// faces; N may be left out for one die, "D" is taken for "d") or a whole number, the constant;
// several constants add up. Nothing else is taken, blanks included. A parse that fails says why
// in Spanish; the programs' limits are rollLimitError's (roll.h), not checked here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "grafico/roll.h"

namespace dados::grafico {

// Largest number the notation takes; larger ones are refused as such.
inline constexpr int64_t kMaxNotationNumber = 999'999'999;

struct RollParse {
  std::optional<Roll> roll;
  std::string error;  // when there is no roll
};

RollParse parseRoll(std::string_view text);

}  // namespace dados::grafico
