/*
 * Folds a copy, leaving the caller's text untouched.
 */
#include "console/text_fold.h"

namespace dados {

namespace {
constexpr char kCaseOffset = 'a' - 'A';
}  // namespace

std::string toLowerAscii(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    // The offset is 32: "A", 65, becomes "a", 97.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + kCaseOffset);
  }
  return folded;
}

}  // namespace dados
