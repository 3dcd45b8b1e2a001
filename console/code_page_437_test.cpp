/*
 * Checks both directions of the conversion: picked bytes against literal glyphs, a sweep of bytes
 * 1 to 255 that must come back unchanged, and single lookups with and without an answer.
 */
#include "console/code_page_437.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace dados {
namespace {

struct GlyphCase {
  uint8_t byte;
  char32_t glyph;
};

TEST(CodePage437Test, BytesShowTheirGlyphs) {
  // The cases include both sides of each border between the ranges: 1Fh and 20h, then 7Eh, 7Fh and
  // 80h.
  const GlyphCase cases[] = {
      {0x00, U' '}, {0x01, U'☺'},      {0x03, U'♥'}, {0x0D, U'♪'}, {0x1A, U'→'}, {0x1F, U'▼'},
      {0x20, U' '}, {0x41, U'A'},      {0x7E, U'~'}, {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x9E, U'₧'},
      {0xA4, U'ñ'}, {0xA5, U'Ñ'},      {0xA6, U'ª'}, {0xA7, U'º'}, {0xA8, U'¿'}, {0xAD, U'¡'},
      {0xB0, U'░'}, {0xC5, U'┼'},      {0xDB, U'█'}, {0xE1, U'ß'}, {0xE6, U'µ'}, {0xF8, U'°'},
      {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const GlyphCase& c : cases) {
    // The int conversion makes a failure print the byte as a number instead of a raw character.
    EXPECT_EQ(unicodeForCodePage437(c.byte), c.glyph) << "byte " << int{c.byte};
  }
}

// A glyph left out of the table or typed twice shows up here as a control character or a repeat.
TEST(CodePage437Test, EveryByteHasItsOwnPrintableGlyphAndMapsBack) {
  std::set<char32_t> seen;
  // Byte 0 is left out because it shares its blank with byte 32: it would map back to 20h.
  for (int byte = 1; byte <= 0xFF; ++byte) {
    const char32_t glyph = unicodeForCodePage437(static_cast<uint8_t>(byte));
    EXPECT_GE(glyph, U' ') << "byte " << byte;
    EXPECT_FALSE(glyph >= 0x7F && glyph < 0xA0) << "byte " << byte;
    EXPECT_TRUE(seen.insert(glyph).second) << "byte " << byte;
    EXPECT_EQ(codePage437ForUnicode(glyph), std::optional<uint8_t>(byte)) << "byte " << byte;
  }
}

TEST(CodePage437Test, TypedCharactersFindTheirBytes) {
  EXPECT_EQ(codePage437ForUnicode(U'ñ'), 0xA4);
  EXPECT_EQ(codePage437ForUnicode(U'¿'), 0xA8);
  EXPECT_EQ(codePage437ForUnicode(U'º'), 0xA7);
  EXPECT_EQ(codePage437ForUnicode(U' '), 0x20);
  EXPECT_EQ(codePage437ForUnicode(U'z'), 'z');
}

TEST(CodePage437Test, CharactersOutsideTheCodePageHaveNoByte) {
  // U+007F and U+0085 have no byte although bytes 7Fh and 85h do have glyphs: a code point is
  // looked up as a glyph, not as a byte value.
  for (char32_t codePoint :
       {U'\0', U'\x01', U'\x1B', U'\x7F', U'\x85', U'€', U'ã', U'Œ', U'中', U'😀'}) {
    EXPECT_EQ(codePage437ForUnicode(codePoint), std::nullopt)
        << "U+" << std::hex << uint32_t{codePoint};
  }
}

}  // namespace
}  // namespace dados
