/*
 * Runs the same inputs through a UTF-8 and an ASCII Glyphs, since the two differ in both
 * characters and rounding. The width helpers are then tried on multibyte text, where counting
 * bytes would give wrong columns.
 */
#include "grafico/glyphs.h"

#include <gtest/gtest.h>

namespace dados::grafico {
namespace {

const Glyphs kUtf8(Charset::kUtf8);
const Glyphs kAscii(Charset::kAscii);

TEST(GlyphsTest, AsciiFormsOfTheTexts) {
  struct Case {
    std::string_view utf8, ascii;
  };
  const Case cases[] = {
      {"desviación típica: 2.5", "desviacion tipica: 2.5"},
      {"mínimo · máximo", "minimo - maximo"},
      {"≤ 3291", "<= 3291"},
      {"≥ 3710", ">= 3710"},
      {"«dados.txt» año…", "\"dados.txt\" ano~"},
      {"ü€x", "??x"},  // anything else: one "?" a character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kAscii.text(c.utf8), c.ascii);
    EXPECT_EQ(kUtf8.text(c.utf8), c.utf8);
  }
}

TEST(GlyphsTest, BarsInEighthsOrWholeColumns) {
  struct Case {
    long eighths;
    int width;
    std::string_view utf8, ascii;
  };
  // In ASCII, 4 eighths round up to one column and 11 down to one, while 12 make two. The last
  // case is longer than its width and must not be cut.
  const Case cases[] = {
      {0, 3, "   ", "   "},  {1, 3, "▏  ", "   "},  {3, 3, "▍  ", "   "},  {4, 3, "▌  ", "#  "},
      {8, 3, "█  ", "#  "},  {11, 3, "█▍ ", "#  "}, {12, 3, "█▌ ", "## "}, {23, 3, "██▉", "###"},
      {24, 3, "███", "###"}, {15, 0, "█▉", "##"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kUtf8.bar(c.eighths, c.width), c.utf8) << c.eighths;
    EXPECT_EQ(kAscii.bar(c.eighths, c.width), c.ascii) << c.eighths;
  }
}

TEST(GlyphsTest, WidthsCutsAndPadding) {
  EXPECT_EQ(displayWidth("█▌ media"), 8);
  EXPECT_EQ(displayWidth(""), 0);
  // This text is exactly 21 columns wide, so it must come back without a mark.
  EXPECT_EQ(cutToWidth("3d6 · % de cada total", 21, kUtf8), "3d6 · % de cada total");
  // Eight columns survive, the last a blank, and the mark takes the ninth.
  EXPECT_EQ(cutToWidth("3d6 · % de cada total", 9, kUtf8), "3d6 · % …");
  EXPECT_EQ(cutToWidth("desviacion", 5, kAscii), "desv~");
  EXPECT_EQ(padLeft("≤ 7", 5), "  ≤ 7");
  EXPECT_EQ(padLeft("12345", 3), "12345");
}

}  // namespace
}  // namespace dados::grafico
