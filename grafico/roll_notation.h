// The usual dice notation of a roll on the command line: "3d6-11", "2d10-d6-11", "1000d6",
// "d20+d4+2", and the rules of a term: "4d6k3", "2d20kh1+5-d4", "10d10>=7", "3d6!".
//
// A roll is terms joined by "+" or "-" (the first may carry a sign too): a whole number (the
// constant; several constants add up) or "NdT" (N dice of T faces; N may be left out for one die)
// with at most one rule after it: "kN" or "khN" keeps the N highest dice, "klN" the N lowest;
// "dN" or "dlN" drops the N lowest, "dhN" the N highest; ">=N" counts the dice showing N or more,
// "<=N" those showing N or less; "!" makes each die explode (rolled again and added on its
// highest face). Letters may be upper or lower case; nothing else is taken, blanks included. A
// rule that cannot apply (keeping more dice than are rolled or none, dropping them all, a target
// off the die, a one-faced die that explodes) is refused here. A parse that fails says why in
// Spanish; the limits of a whole roll are rollLimitError's (roll.h), not checked here.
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
