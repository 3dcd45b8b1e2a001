/*
 * Checks the conversion under a UTF-8 locale and under "C", then through the stream wrapper. The
 * locale belongs to the whole process, so the fixture saves it before the test body runs and
 * restores it afterwards.
 */
#include "console/terminal_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace dados {
namespace {

// Sets the character type locale for one test and puts the previous one back.
class LocaleTest : public testing::Test {
 protected:
  ~LocaleTest() override { std::setlocale(LC_CTYPE, saved_.c_str()); }
  void use(const char* name) { ASSERT_NE(std::setlocale(LC_CTYPE, name), nullptr) << name; }

 private:
  // Copied into a string because a later setlocale call may overwrite the returned text.
  std::string saved_ = std::setlocale(LC_CTYPE, nullptr);
};

using TerminalTextTest = LocaleTest;

TEST_F(TerminalTextTest, GlyphsInUtf8AndNoControlByteButTheStreamsOwn) {
  use("C.UTF-8");
  const struct {
    std::string codePage437;
    std::string shown;
  } cases[] = {
      {"\xA8N\xA7 de dados? ", "¿Nº de dados? "},
      {"a\xA4o", "año"},
      {"\r\n\a", "\r\n\a"},
      {std::string("\x01\x1B\x7F\x00", 4), "☺←⌂ "},  // no escape sequence can get through
      {"\xFF", "\u00A0"},
  };
  // The control byte case is built with an explicit length of 4, which keeps its closing zero
  // byte; that byte is shown as a blank.
  for (const auto& c : cases) EXPECT_EQ(terminalTextFor(c.codePage437), c.shown) << c.shown;
}

TEST_F(TerminalTextTest, AGlyphTheCharacterSetLacksIsAQuestionMark) {
  use("C");
  EXPECT_EQ(terminalTextFor("\xA8N\xA7 x"), "?N? x");
}

TEST_F(TerminalTextTest, TheStreamConvertsWhatPassesThroughIt) {
  use("C.UTF-8");
  StringOutputStream bytes;
  TerminalTextStream text(bytes);
  text.write("\xA4");
  text.flush();
  EXPECT_EQ(bytes.text(), "ñ");
  EXPECT_EQ(bytes.flushes(), 1);
}

}  // namespace
}  // namespace dados
