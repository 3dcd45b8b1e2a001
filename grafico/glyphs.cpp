/*
 * Turns texts and bar lengths into strings for the terminal, in block elements or in plain ASCII
 * according to the charset a Glyphs was built with. Widths are counted by skipping UTF-8
 * continuation bytes, so cutting and padding work in characters, not bytes. cutToWidth takes its
 * ending mark through Glyphs::text, which keeps the mark within the charset.
 */
#include "grafico/glyphs.h"

#include <array>
#include <utility>

namespace dados::grafico {
namespace {

constexpr std::string_view kFullBlock = "█";
// The partial blocks, one eighth to seven eighths.
constexpr std::array<std::string_view, kEighths - 1> kPartialBlocks = {"▏", "▎", "▍", "▌",
                                                                       "▋", "▊", "▉"};
constexpr std::string_view kAsciiBlock = "#";

// The non-ASCII characters of the program's texts and their ASCII forms.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kAsciiForms = {{
    {"á", "a"},
    {"é", "e"},
    {"í", "i"},
    {"ó", "o"},
    {"ú", "u"},
    {"ñ", "n"},
    {"Á", "A"},
    {"É", "E"},
    {"¿", ""},
    {"«", "\""},
    {"»", "\""},
    {"≤", "<="},
    {"≥", ">="},
    {"…", "~"},
    {"·", "-"},
}};

// Continuation bytes have the form 10xxxxxx: "ó" is C3 B3, and only B3 matches.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string Glyphs::text(std::string_view utf8) const {
  if (charset_ == Charset::kUtf8) return std::string(utf8);
  std::string ascii;
  for (size_t at = 0; at < utf8.size();) {
    bool replaced = false;
    for (const auto& [from, to] : kAsciiForms) {
      if (utf8.substr(at).starts_with(from)) {
        ascii += to;
        at += from.size();
        replaced = true;
        break;
      }
    }
    // The flag is needed because a replacement may be empty: "¿" adds nothing to the output yet
    // has been consumed.
    if (replaced) continue;
    // Anything else that is not ASCII (a file name, say) shows as "?", one per character.
    const char c = utf8[at++];
    if (static_cast<unsigned char>(c) < 0x80) {
      ascii += c;
    } else if (!isContinuationByte(c)) {
      // Only the lead byte leaves a mark; the two bytes that follow it in "€" are dropped.
      ascii += '?';
    }
  }
  return ascii;
}

std::string Glyphs::bar(long eighths, int width) const {
  std::string bar;
  int columns = 0;
  if (charset_ == Charset::kUtf8) {
    for (; eighths >= kEighths; eighths -= kEighths, ++columns) bar += kFullBlock;
    if (eighths > 0) {
      // One to seven eighths remain here, so the index stays within 0 to 6. A bar of 11 eighths is
      // one full block and then entry 2, three eighths.
      bar += kPartialBlocks[static_cast<size_t>(eighths) - 1];
      ++columns;
    }
  } else {
    // Whole columns only: the nearest number of them.
    for (long n = (eighths + kEighths / 2) / kEighths; n > 0; --n, ++columns) bar += kAsciiBlock;
  }
  // Width is a minimum, not a limit: 15 eighths at width 0 still take two columns.
  if (columns < width) bar.append(static_cast<size_t>(width - columns), ' ');
  return bar;
}

int displayWidth(std::string_view text) {
  int width = 0;
  for (const char c : text) width += isContinuationByte(c) ? 0 : 1;
  return width;
}

std::string cutToWidth(const std::string& text, int width, const Glyphs& glyphs) {
  if (displayWidth(text) <= width) return text;
  std::string cut;
  int columns = 0;
  for (const char c : text) {
    // The break comes at a character's first byte, so no character is split, and one column is
    // kept for the mark: width 5 keeps four characters.
    if (!isContinuationByte(c) && ++columns > width - 1) break;
    cut += c;
  }
  return cut + glyphs.text("…");
}

std::string padLeft(const std::string& text, int width) {
  const int missing = width - displayWidth(text);
  return missing > 0 ? std::string(static_cast<size_t>(missing), ' ') + text : text;
}

}  // namespace dados::grafico
