#include "volmera/equal_dice.h"

#include <limits>
#include <new>

#include "counting/counting_plan.h"
#include "counting/dice_polynomial.h"
#include "volmera/multiset_enumeration.h"

namespace dados {
namespace {

constexpr size_t kFaceBytes = 2;
constexpr size_t kFactorialBytes = 4;
constexpr int64_t kMaxExactTotal = std::numeric_limits<int32_t>::max();

// The enumeration's cost, measured with the benchmark of the calculation step: each multiset is
// one addition, and each run of the first entry (one per multiset of the other N - 1 dice) forms
// two weights from the factorials of its N entries.
constexpr double kVisitNs = 0.4;
constexpr double kRunNs = 15.0;
constexpr double kRunDieNs = 2.5;

}  // namespace

bool multisetsAreExact(int diceCount, int faceCount) {
  if (diceCount > kMaxExactMultisetDice) return false;
  if (diceCount * faceCount > std::numeric_limits<int16_t>::max()) return false;
  int64_t total = 1;
  for (int i = 0; i < diceCount; ++i) {
    total *= faceCount;
    if (total > kMaxExactTotal) return false;
  }
  return true;
}

double multisetCost(int diceCount, int faceCount) {
  const auto visits = static_cast<double>(multisetCount(diceCount, faceCount));
  const auto runs = static_cast<double>(multisetCount(diceCount - 1, faceCount));
  return visits * kVisitNs + runs * (kRunNs + kRunDieNs * diceCount);
}

bool countsByMultisets(int diceCount, int faceCount) {
  return multisetsAreExact(diceCount, faceCount) &&
         multisetCost(diceCount, faceCount) < planCount({{faceCount, diceCount}}).cost;
}

SumTable EqualDiceCounter::countEqualDice(int16_t diceCount, int16_t faceCount) {
  // A sorted tuple shows its face counts as runs, so no table of face counts is made.
  Table<int16_t> faces = createTable<int16_t>(1, diceCount, kFaceBytes);
  if (diceCount > largestDiceCount_) {
    factorials_ = createTable<int32_t>(0, diceCount, kFactorialBytes);
    largestDiceCount_ = diceCount;
    buildFactorials(factorials_);
  }
  // The sums run from N to N·T. N·T can pass 32,767, so it is formed as an int: createSumTable
  // then refuses such a range, where an int16_t product would wrap into one that looks valid.
  const int lo = diceCount;
  const int hi = int{diceCount} * faceCount;
  SumTable table = createSumTable(lo, hi);
  if (countsByMultisets(diceCount, faceCount)) {
    WaysTally ways(lo, hi);
    enumerateMultisets(faces, factorials_, faceCount, ways);
    setWays(table, ways);
  } else {
    std::vector<Count> coefficients;
    try {
      coefficients = equalDicePower(faceCount, diceCount);
    } catch (const std::bad_alloc&) {
      throw FatalError(ErrorCode::kOutOfMemory);
    }
    setWays(table, std::move(coefficients));
  }
  fillTotal(table);
  return table;
}

}  // namespace dados
