/*
 * Estimates the width of a text by sorting its characters into four classes, and shortens a text
 * that is too wide. Both functions advance by whole characters with characterAt, so a letter of
 * several bytes is measured once and not split. cutToPixels uses the same class widths as
 * textWidth, which keeps its result consistent with a later measurement.
 */
#include "grafico/svg_text.h"

#include <vector>

#include "grafico/utf8_text.h"

namespace dados::grafico {
namespace {

// Widths in ems.
constexpr double kNarrow = 0.34;
constexpr double kCommon = 0.64;
constexpr double kCapital = 0.74;
constexpr double kWide = 0.98;
constexpr std::string_view kNarrowCharacters = " .,:;'!|()[]-/ifjlrtíï·";
constexpr std::string_view kWideCharacters = "mwMW%+=<>…≤≥";
constexpr std::string_view kEllipsis = "…";

double characterWidth(std::string_view character) {
  // Searches for the character's whole byte sequence, so "í" matches only as a complete letter.
  const auto among = [&](std::string_view set) { return set.find(character) != set.npos; };
  if (among(kNarrowCharacters)) return kNarrow;
  // Comes before the test for capitals, since M and W are in both groups.
  if (among(kWideCharacters)) return kWide;
  if (character.size() == 1 && character[0] >= 'A' && character[0] <= 'Z') return kCapital;
  return kCommon;
}

}  // namespace

double textWidth(std::string_view text, double fontSize) {
  double ems = 0;
  for (size_t at = 0; at < text.size(); at += characterAt(text, at).size()) {
    ems += characterWidth(characterAt(text, at));
  }
  return ems * fontSize;
}

std::string cutToPixels(std::string_view text, double width, double fontSize) {
  if (textWidth(text, fontSize) <= width) return std::string(text);
  // The start gets half the room and the end what the start leaves.
  const double room = width - textWidth(kEllipsis, fontSize);
  double used = 0;
  size_t headEnd = 0;
  while (headEnd < text.size()) {
    const std::string_view character = characterAt(text, headEnd);
    if (used + characterWidth(character) * fontSize > room / 2) break;
    used += characterWidth(character) * fontSize;
    headEnd += character.size();
  }
  // Characters are found going forwards, so their starts are kept here for the tail to grow
  // backwards from the end.
  std::vector<size_t> starts;  // of the characters after the start, in order
  for (size_t at = headEnd; at < text.size(); at += characterAt(text, at).size()) {
    starts.push_back(at);
  }
  size_t tailStart = text.size();
  while (!starts.empty()) {
    const std::string_view character = characterAt(text, starts.back());
    // `used` still includes the head, so the tail also gets what the head left of its half.
    if (used + characterWidth(character) * fontSize > room) break;
    used += characterWidth(character) * fontSize;
    tailStart = starts.back();
    starts.pop_back();
  }
  return std::string(text.substr(0, headEnd)) + std::string(kEllipsis) +
         std::string(text.substr(tailStart));
}

}  // namespace dados::grafico
