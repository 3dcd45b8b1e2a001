/*
 * Finds where one UTF-8 character ends, working from a single byte offset into the text. Both
 * public functions rest on sequenceLength, which matches the lead byte against a table, gathers
 * the code point and gives 0 for a malformed sequence. characterAt turns that 0 into a single byte
 * and shownCharacterAt into a hexadecimal escape.
 */
#include "grafico/utf8_text.h"

#include <array>

namespace dados::grafico {
namespace {

constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuation = 0x80;
constexpr char32_t kHighestCodePoint = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr int kHexDigitBits = 4;
constexpr unsigned char kLowHexDigit = 0x0F;

struct Lead {
  unsigned char mask;     // of the lead byte's fixed high bits
  unsigned char pattern;  // those bits
  size_t length;          // of the whole sequence
  char32_t lowest;        // code point: anything lower has a shorter form
};
// One-byte ASCII has no row, so sequenceLength gives 0 for it just as for a bad byte.
constexpr std::array<Lead, 3> kLeads = {{
    {0xE0, 0xC0, 2, 0x80},
    {0xF0, 0xE0, 3, 0x800},
    {0xF8, 0xF0, 4, 0x10000},
}};
constexpr int kContinuationBits = 6;

bool isContinuation(char c) {
  return (static_cast<unsigned char>(c) & kContinuationMask) == kContinuation;
}

// The length of the well-formed sequence at `at`, or 0.
size_t sequenceLength(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  for (const Lead& form : kLeads) {
    if ((lead & form.mask) != form.pattern) continue;
    // Tested before the loop, so text[at + i] stays inside a sequence that is cut short.
    if (at + form.length > text.size()) return 0;
    char32_t point = lead & static_cast<unsigned char>(~form.mask);
    for (size_t i = 1; i < form.length; ++i) {
      if (!isContinuation(text[at + i])) return 0;
      // E2 82 AC builds up as 0x2, then 0x82, then 0x20AC.
      point = (point << kContinuationBits) | (static_cast<unsigned char>(text[at + i]) &
                                              static_cast<unsigned char>(~kContinuationMask));
    }
    const bool surrogate = point >= kFirstSurrogate && point <= kLastSurrogate;
    return point >= form.lowest && point <= kHighestCodePoint && !surrogate ? form.length : 0;
  }
  return 0;
}

}  // namespace

std::string_view characterAt(std::string_view text, size_t at) {
  const size_t length = sequenceLength(text, at);
  return text.substr(at, length == 0 ? 1 : length);
}

std::string shownCharacterAt(std::string_view text, size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  // ASCII has to be answered first: its sequence length is 0, and "d" would otherwise be shown as
  // its hexadecimal escape.
  if (byte < kContinuation) return std::string(1, text[at]);
  if (sequenceLength(text, at) != 0) return std::string(characterAt(text, at));
  return std::string("\\x") + kHexDigits[byte >> kHexDigitBits] + kHexDigits[byte & kLowHexDigit];
}

}  // namespace dados::grafico
