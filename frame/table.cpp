/*
 * Rejects table bounds and sizes beyond the limits by throwing, so callers check before they
 * allocate.
 */
#include "frame/table.h"

#include <cstdint>
#include <limits>

namespace dados {

void checkTableLimits(int lower, int upper, size_t entryBytes) {
  constexpr int kLowest = std::numeric_limits<int16_t>::min();
  constexpr int kHighest = std::numeric_limits<int16_t>::max();
  if (lower < kLowest || upper > kHighest || upper < lower) {
    throw FatalError(ErrorCode::kSubscriptOutOfRange);
  }
  // Both bounds fit 16 bits by now, so this is at most 65,536 and cannot overflow.
  const int entries = upper - lower + 1;
  if (entries > kMaxTableEntries || static_cast<size_t>(entries) * entryBytes > kMaxTableBytes) {
    throw FatalError(ErrorCode::kSubscriptOutOfRange);
  }
}

}  // namespace dados
