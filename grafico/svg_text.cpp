#include "grafico/svg_text.h"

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
  const auto among = [&](std::string_view set) { return set.find(character) != set.npos; };
  if (among(kNarrowCharacters)) return kNarrow;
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
  const double room = width - textWidth(kEllipsis, fontSize);
  double used = 0;
  size_t end = 0;
  while (end < text.size()) {
    const std::string_view character = characterAt(text, end);
    used += characterWidth(character) * fontSize;
    if (used > room) break;
    end += character.size();
  }
  return std::string(text.substr(0, end)) + std::string(kEllipsis);
}

}  // namespace dados::grafico
