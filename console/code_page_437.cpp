/*
 * Converts between single bytes and Unicode code points through tables fixed at compile time. A
 * byte's glyph is put together from two literal tables, one single constant and plain ASCII. The
 * way back searches an array derived from that same function, so a glyph changed in a table
 * changes in both directions at once.
 */
#include "console/code_page_437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace dados {
namespace {

constexpr uint8_t kFirstAscii = 0x20;
constexpr uint8_t kAsciiDelete = 0x7F;
constexpr uint8_t kFirstHigh = 0x80;

// The glyphs of bytes 0 to 31; byte 0 shows as a blank.
constexpr std::array<char32_t, kFirstAscii> kControlGlyphs = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
};

constexpr char32_t kDeleteGlyph = U'⌂';

// The glyphs of bytes 80h to FFh; FFh is the no-break space.
constexpr std::array<char32_t, 0x100 - kFirstHigh> kHighGlyphs = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',      U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä',
    U'Å', U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û',      U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥',
    U'₧', U'ƒ', U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ',      U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼',
    U'¡', U'«', U'»', U'░', U'▒', U'▓', U'│', U'┤',      U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗',
    U'╝', U'╜', U'╛', U'┐', U'└', U'┴', U'┬', U'├',      U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩',
    U'╦', U'╠', U'═', U'╬', U'╧', U'╨', U'╤', U'╥',      U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘',
    U'┌', U'█', U'▄', U'▌', U'▐', U'▀', U'α', U'ß',      U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ',
    U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩', U'≡',      U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈',
    U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// The 256 bytes fall into four ranges that leave no gap, so each table index stays in bounds: FFh
// reads entry 127, the last of kHighGlyphs.
constexpr char32_t glyphOf(uint8_t byte) {
  if (byte < kFirstAscii) return kControlGlyphs[byte];
  if (byte == kAsciiDelete) return kDeleteGlyph;
  if (byte >= kFirstHigh) return kHighGlyphs[byte - kFirstHigh];
  // Bytes 20h to 7Eh equal their code points, so 41h gives U+0041.
  return byte;
}

using GlyphByte = std::pair<char32_t, uint8_t>;

// Every glyph with its byte, sorted by glyph; byte 0 is left out (its blank belongs to byte 32).
constexpr std::array<GlyphByte, 255> kGlyphBytes = [] {
  std::array<GlyphByte, 255> table{};
  for (int byte = 1; byte <= 0xFF; ++byte) {
    // Byte 1 goes to index 0 and byte 255 to index 254, which fills the array exactly.
    table[byte - 1] = {glyphOf(static_cast<uint8_t>(byte)), static_cast<uint8_t>(byte)};
  }
  // The binary search below needs this order. Pairs compare by glyph first, and as no glyph
  // repeats, the byte never decides.
  std::sort(table.begin(), table.end());
  return table;
}();

}  // namespace

char32_t unicodeForCodePage437(uint8_t byte) { return glyphOf(byte); }

std::optional<uint8_t> codePage437ForUnicode(char32_t codePoint) {
  const auto found = std::lower_bound(
      kGlyphBytes.begin(), kGlyphBytes.end(), codePoint,
      [](const GlyphByte& entry, char32_t wanted) { return entry.first < wanted; });
  // The search stops at the first glyph not below the wanted one, which may be a different glyph
  // or the end. U+007F stops at U+00A0, for example, and so has no byte.
  if (found == kGlyphBytes.end() || found->first != codePoint) return std::nullopt;
  return found->second;
}

}  // namespace dados
