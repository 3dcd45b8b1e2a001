// Expected console transcripts of the programs in stream mode, built line by line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dados::e2e {

inline constexpr std::string_view kCrLf = "\r\n";

// Lines joined with CR LF, each line ended.
inline std::string crlfLines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += kCrLf;
  }
  return text;
}

// How many times part occurs in text, counted without overlaps.
inline size_t occurrences(std::string_view text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

// The text with every report address ("at address 2F1C:0216") replaced by "at address ####:####",
// so that a transcript can be compared byte for byte.
std::string maskAddresses(const std::string& text);

// A fatal report line as it reads after maskAddresses, with its leading and final line end.
std::string reportLine(std::string_view message, std::string_view module);

// A number item as the programs print it: sign position, digits, one blank.
inline std::string numberText(int value) {
  const long long wide = value;  // -INT_MIN does not fit an int
  std::string text(1, wide < 0 ? '-' : ' ');
  text += std::to_string(wide < 0 ? -wide : wide);
  text += ' ';
  return text;
}

// The opening screen of the equal-dice program.
std::string volmeraOpeningScreen();
// The opening screen of the mixed-dice program.
std::string tesquinOpeningScreen();

}  // namespace dados::e2e
