// Joining two texts.
//
// A text holds at most kMaxTextLength bytes; joining two whose lengths add up to more gives
// "Illegal function call", and running out of memory for the result gives "Out of string space".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dados {

inline constexpr size_t kMaxTextLength = 32767;

// a followed by b.
std::string joinText(std::string_view a, std::string_view b);

}  // namespace dados
