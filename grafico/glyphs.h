// The characters a chart is drawn with: UTF-8 block elements and Spanish letters, or plain ASCII
// for a terminal that is not UTF-8.
//
// Texts are written in UTF-8 and go through text(), which in ASCII turns the few non-ASCII
// characters the program uses into ASCII ("ó" into "o", "≤" into "<="); widths are counted after
// that, one column per character.
#pragma once

#include <string>
#include <string_view>

namespace dados::grafico {

enum class Charset { kUtf8, kAscii };

// Eighths of a column a bar can end with.
inline constexpr int kEighths = 8;

class Glyphs {
 public:
  explicit Glyphs(Charset charset) : charset_(charset) {}

  std::string text(std::string_view utf8) const;
  // A bar `eighths` eighths of a column long, padded with blanks to `width` columns.
  std::string bar(long eighths, int width) const;
  std::string_view axis() const { return charset_ == Charset::kUtf8 ? "│" : "|"; }
  std::string_view separator() const { return charset_ == Charset::kUtf8 ? " · " : "; "; }

 private:
  Charset charset_;
};

// Columns the UTF-8 text takes: one per character.
int displayWidth(std::string_view text);

// The text cut to `width` columns, its last one "…" (or "~" in ASCII) when something was cut.
std::string cutToWidth(const std::string& text, int width, const Glyphs& glyphs);

// Blanks in front up to `width` columns.
std::string padLeft(const std::string& text, int width);

}  // namespace dados::grafico
