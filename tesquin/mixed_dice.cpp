#include "tesquin/mixed_dice.h"

#include <map>
#include <vector>

#include "counting/dice_polynomial.h"
#include "tesquin/odometer.h"

namespace dados {
namespace {

std::vector<DiceGroup> groupByFaces(const Table<DieSpec>& dice) {
  std::map<int, int> diceByFaces;
  for (int i = dice.lower(); i <= dice.upper(); ++i) ++diceByFaces[dice[i].high - dice[i].low + 1];
  std::vector<DiceGroup> groups;
  for (const auto& [faces, count] : diceByFaces) groups.push_back(DiceGroup{faces, count});
  return groups;
}

}  // namespace

std::vector<Count> mixedDicePolynomial(const Table<DieSpec>& dice) {
  return countDiceGroups(groupByFaces(dice));
}

SumTable countMixedDice(Table<DieSpec>& dice, int16_t lo, int16_t hi) {
  SumTable table = createSumTable(lo, hi);
  int64_t lows = 0;
  int64_t highs = 0;
  for (int i = dice.lower(); i <= dice.upper(); ++i) {
    lows += dice[i].low;
    highs += dice[i].high;
  }
  if (lows != lo || highs != hi) throw FatalError(ErrorCode::kSubscriptOutOfRange);
  if (combinationCount(dice) <= kMaxOdometerVisits) {
    WaysTally ways(lo, hi);
    enumerateOdometer(dice, ways);
    setWays(table, ways);
  } else {
    setWays(table, mixedDicePolynomial(dice));
  }
  fillTailSums(table);
  return table;
}

}  // namespace dados
