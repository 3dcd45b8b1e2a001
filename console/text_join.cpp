/*
 * Joins two texts, checking the length limit before any memory is requested.
 */
#include "console/text_join.h"

#include <new>

#include "stops/fatal_error.h"

namespace dados {

std::string joinText(std::string_view a, std::string_view b) {
  if (a.size() + b.size() > kMaxTextLength) throw FatalError(ErrorCode::kIllegalFunctionCall);
  try {
    std::string joined;
    // With the whole length reserved, neither append has to grow the string.
    joined.reserve(a.size() + b.size());
    joined.append(a);
    joined.append(b);
    return joined;
  } catch (const std::bad_alloc&) {
    throw FatalError(ErrorCode::kOutOfStringSpace);
  }
}

}  // namespace dados
