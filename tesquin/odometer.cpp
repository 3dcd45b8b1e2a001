/*
 * Tallies the sums that forEachCombination visits, and multiplies face counts to tell how many
 * visits that takes.
 */
#include "tesquin/odometer.h"

#include <limits>

namespace dados {

void enumerateOdometer(Table<DieSpec>& dice, WaysTally& ways) {
  forEachCombination(dice, [&ways](int32_t sum) { ++ways[sum]; });
}

uint64_t combinationCount(const Table<DieSpec>& dice) {
  constexpr uint64_t kSaturated = std::numeric_limits<uint64_t>::max();
  uint64_t product = 1;
  for (int i = dice.lower(); i <= dice.upper(); ++i) {
    const uint64_t faces = static_cast<uint64_t>(dice[i].high - dice[i].low + 1);
    // Dividing first finds the overflow before the multiplication could wrap; faces must be at
    // least 1.
    if (product > kSaturated / faces) return kSaturated;
    product *= faces;
  }
  return product;
}

}  // namespace dados
