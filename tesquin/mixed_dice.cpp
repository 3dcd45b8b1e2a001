/*
 * Counts the ways to reach each sum of a mixed list of dice, by whichever of two methods suits it.
 * countMixedDice creates the table, checks its bounds against the dice and plans on the dice
 * grouped by face count. The odometer or the plan then fills the table, and the total comes last,
 * once the ways are set.
 */
#include "tesquin/mixed_dice.h"

#include <limits>
#include <map>
#include <vector>

#include "counting/counting_plan.h"
#include "counting/dice_polynomial.h"
#include "tesquin/odometer.h"

namespace dados {
namespace {

constexpr uint64_t kMaxExactCombinations = std::numeric_limits<int32_t>::max();
// The odometer's cost per combination, measured with the benchmark of the calculation step.
constexpr double kCombinationNs = 1.5;

std::vector<DiceGroup> groupByFaces(const Table<DieSpec>& dice) {
  std::map<int, int> diceByFaces;
  // The key is the number of faces, so d6 (1 .. 6) and -d6 (-6 .. -1) both count under 6; their
  // sums differ only by a shift.
  for (int i = dice.lower(); i <= dice.upper(); ++i) ++diceByFaces[dice[i].high - dice[i].low + 1];
  std::vector<DiceGroup> groups;
  for (const auto& [faces, count] : diceByFaces) groups.push_back(DiceGroup{faces, count});
  return groups;
}

// True when the odometer counts `dice` exactly and more cheaply than `plan`.
bool odometerBeats(const Table<DieSpec>& dice, const CountingPlan& plan) {
  // For 2d10-d6 this is 10 * 10 * 6 = 600 combinations, estimated at 900; a plan of equal cost is
  // preferred to the odometer.
  const uint64_t combinations = combinationCount(dice);
  return combinations <= kMaxExactCombinations &&
         static_cast<double>(combinations) * kCombinationNs < plan.cost;
}

}  // namespace

bool countsByOdometer(const Table<DieSpec>& dice) {
  return odometerBeats(dice, planCount(groupByFaces(dice)));
}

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
  // Catches a range that wrapped yet still looks usable: three dice of 22000 have highs of 66000,
  // but hi arrives as 464 with lo = 3.
  if (lows != lo || highs != hi) throw FatalError(ErrorCode::kSubscriptOutOfRange);
  const CountingPlan plan = planCount(groupByFaces(dice));
  if (odometerBeats(dice, plan)) {
    WaysTally ways(lo, hi);
    enumerateOdometer(dice, ways);
    setWays(table, ways);
  } else {
    setWays(table, runPlan(plan));
  }
  fillTotal(table);
  return table;
}

}  // namespace dados
