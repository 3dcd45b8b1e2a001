// A roll: kinds of dice, each added or subtracted, plus a constant; and the limits of the
// programs that write results files.
//
// A roll is what one report block of a results file, or one roll written on the command line,
// stands for. Its totals run from lowestTotal to highestTotal without a gap. rollLimitError says
// whether one of the two programs could have counted the roll: the equal-dice program takes one
// kind of added dice (up to 16,383 of them), the mixed-dice program any list of up to 5,957 dice;
// both have at most 8,192 totals and a constant that is a 16-bit answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dados::grafico {

// The programs' limits.
inline constexpr int64_t kMaxTotals = 8192;
inline constexpr int64_t kMaxListDice = 5957;
inline constexpr int64_t kMaxEqualDice = 16383;
inline constexpr int64_t kMinConstant = -32768;
inline constexpr int64_t kMaxConstant = 32767;

// `count` dice of `faces` faces; a subtracted die of f faces shows -f .. -1.
struct DiceTerm {
  int64_t count;
  int64_t faces;
  bool subtracted;
  bool operator==(const DiceTerm&) const = default;
};

struct Roll {
  std::vector<DiceTerm> terms;  // in the order written
  int64_t constant = 0;
  bool operator==(const Roll&) const = default;
};

int64_t diceCount(const Roll& roll);
// The smallest and largest totals, the constant included.
int64_t lowestTotal(const Roll& roll);
int64_t highestTotal(const Roll& roll);
// highestTotal - lowestTotal + 1.
int64_t totalsCount(const Roll& roll);

// The roll in the usual notation: "3d6-11", "2d10-d6-11", "d20+d4+2"; "0" for no dice.
std::string rollText(const Roll& roll);

// Why neither program takes the roll (a Spanish sentence), or nullopt when one does.
// REQUIRES: every term has count >= 1 and faces >= 1.
std::optional<std::string> rollLimitError(const Roll& roll);

}  // namespace dados::grafico
