/*
 * Allocates the tally's entries, turning exhausted memory into a FatalError.
 */
#include "frame/ways_tally.h"

#include <new>

#include "stops/fatal_error.h"

namespace dados {

WaysTally::WaysTally(int lo, int hi) : lo_(lo) {
  try {
    // Both ends count: sums 3 to 18 take 16 entries.
    ways_.assign(static_cast<size_t>(hi - lo + 1), 0);
  } catch (const std::bad_alloc&) {
    throw FatalError(ErrorCode::kOutOfMemory);
  }
}

}  // namespace dados
