// A roll: terms of equal dice, each added or subtracted, plus a constant; and the limits of the
// programs that write results files and of the rolls that only dados-grafico counts.
//
// A roll is what one report block of a results file, or one roll written on the command line,
// stands for. A term adds its dice, or keeps some of them, or counts its successes, or lets each
// die explode (DiceRule). Its totals run from lowestTotal to highestTotal without a gap; a roll
// with exploding dice has no end on their side, so its range stops where the chance of going past
// it falls below 1 / kRestDivisor (exploding_die.h). rollLimitError says whether the roll can be
// counted: a roll of sums alone as one of the two programs could have (the equal-dice program
// takes one kind of added dice, up to 16,383 of them; the mixed-dice program any list of up to
// 5,957 dice), the other terms within their own limits; always at most 8,192 totals and a
// constant that is a 16-bit answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "counting/limb_polynomial.h"

namespace dados::grafico {

// The programs' limits.
inline constexpr int64_t kMaxTotals = 8192;
inline constexpr int64_t kMaxListDice = 5957;
inline constexpr int64_t kMaxEqualDice = 16383;
inline constexpr int64_t kMinConstant = -32768;
inline constexpr int64_t kMaxConstant = 32767;
// dados-grafico's own: the dice of a term that keeps or drops some, and the exploding dice of a
// roll.
inline constexpr int64_t kMaxKeepDice = 1000;
inline constexpr int64_t kMaxExplodingDice = 100;

// What a term makes of its dice.
enum class DiceRule {
  kSum,          // every die added: "3d6"
  kKeepHighest,  // the `parameter` highest added: "4d6k3", "4d6kh3"
  kKeepLowest,   // the `parameter` lowest added: "4d6kl3"
  kDropLowest,   // all but the `parameter` lowest: "4d6d1", "4d6dl1"
  kDropHighest,  // all but the `parameter` highest: "4d6dh1"
  kAtLeast,      // the number of dice showing `parameter` or more: "10d10>=7"
  kAtMost,       // the number of dice showing `parameter` or less: "10d10<=2"
  kExploding,    // each die rolled again and added on its highest face, without end: "3d6!"
};

// `count` dice of `faces` faces and what is made of them; a subtracted term counts negative.
struct DiceTerm {
  int64_t count;
  int64_t faces;
  bool subtracted;
  DiceRule rule = DiceRule::kSum;
  int64_t parameter = 0;  // the dice kept or dropped, or the target of a pool
  bool operator==(const DiceTerm&) const = default;
};

struct Roll {
  std::vector<DiceTerm> terms;  // in the order written
  int64_t constant = 0;
  bool operator==(const Roll&) const = default;
};

// The dice a keep or drop term adds; every die for the other rules.
int64_t keptDice(const DiceTerm& term);
// True for a term that keeps its highest dice (or drops its lowest).
bool keepsHighest(const DiceTerm& term);
bool keepsSome(const DiceTerm& term);
bool isPool(const DiceTerm& term);
// The faces of a pool's die that count as a success.
int64_t successFaces(const DiceTerm& term);

// The smallest and largest value of a term before its sign. REQUIRES: rule is not kExploding.
int64_t termLowest(const DiceTerm& term);
int64_t termHighest(const DiceTerm& term);

// The exploding dice of a roll, one group per number of faces, and whether they are subtracted.
std::vector<DiceGroup> explodingGroups(const Roll& roll);
bool explodingSubtracted(const Roll& roll);

int64_t diceCount(const Roll& roll);
// The smallest and largest totals, the constant included. REQUIRES: rollLimitError(roll) is
// nullopt when the roll has exploding dice.
int64_t lowestTotal(const Roll& roll);
int64_t highestTotal(const Roll& roll);
// highestTotal - lowestTotal + 1.
int64_t totalsCount(const Roll& roll);

// The roll in the usual notation: "3d6-11", "2d10-d6-11", "d20+d4+2", "4d6k3+2", "10d10>=7",
// "3d6!"; "0" for no dice.
std::string rollText(const Roll& roll);

// Why the roll cannot be counted (a Spanish sentence), or nullopt when it can.
// REQUIRES: every term as parseRoll makes them: count >= 1, faces >= 1, its parameter within
// its dice or faces, exploding dice of two faces or more.
std::optional<std::string> rollLimitError(const Roll& roll);

}  // namespace dados::grafico
