#include "grafico/utf8_text.h"

#include <gtest/gtest.h>

namespace dados::grafico {
namespace {

TEST(Utf8TextTest, ACharacterIsItsWholeSequenceAndABadByteIsOneAlone) {
  struct Case {
    std::string_view text;
    size_t at;
    std::string_view character;
    std::string_view shown;
  };
  const Case cases[] = {
      {"d6", 0, "d", "d"},
      {"x\xC3\xB1x", 1, "\xC3\xB1", "\xC3\xB1"},                         // ñ
      {"\xE2\x82\xAC", 0, "\xE2\x82\xAC", "\xE2\x82\xAC"},               // €
      {"\xF0\x9F\x8E\xB2!", 0, "\xF0\x9F\x8E\xB2", "\xF0\x9F\x8E\xB2"},  // a die
      {"\xE2\x82", 0, "\xE2", "\\xE2"},                                  // cut short
      {"\xE2\x82x", 0, "\xE2", "\\xE2"},                                 // a byte missing
      {"\x82\xAC", 0, "\x82", "\\x82"},                                  // no lead byte
      {"\xC0\x80", 0, "\xC0", "\\xC0"},                                  // overlong
      {"\xE0\x80\xAF", 0, "\xE0", "\\xE0"},                              // overlong
      {"\xED\xA0\x80", 0, "\xED", "\\xED"},                              // a surrogate
      {"\xF4\x90\x80\x80", 0, "\xF4", "\\xF4"},                          // past the last code point
      {"\xF8\x88\x80\x80\x80", 0, "\xF8", "\\xF8"},                      // no such form
      {"\xEF\xBF\xBF", 0, "\xEF\xBF\xBF", "\xEF\xBF\xBF"},               // the last of three bytes
      {"\xF4\x8F\xBF\xBF", 0, "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},   // the last code point
  };
  for (const Case& c : cases) {
    EXPECT_EQ(characterAt(c.text, c.at), c.character) << c.shown;
    EXPECT_EQ(shownCharacterAt(c.text, c.at), c.shown) << c.shown;
  }
}

}  // namespace
}  // namespace dados::grafico
