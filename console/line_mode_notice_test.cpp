/*
 * Compares whole notices for the four types that lead to line mode, then checks how control bytes
 * and an overlong TERM value are shown.
 */
#include "console/line_mode_notice.h"

#include <gtest/gtest.h>

#include <string>

namespace dados {
namespace {

TEST(LineModeNotice, NamesTheTermValueInOneSpanishLine) {
  const struct {
    TerminalType type;
    std::string term;
    std::string notice;
  } cases[] = {
      {TerminalType::kUnset, "",
       "TERM no est\xA0 definida: se usa el modo de l\xA1neas sencillo.\n"},
      {TerminalType::kEmpty, "",
       "TERM est\xA0 vac\xA1"
       "a: se usa el modo de l\xA1neas sencillo.\n"},
      {TerminalType::kUnknown, "no-such-term",
       "Terminal TERM=\"no-such-term\" desconocido: se usa el modo de l\xA1neas sencillo.\n"},
      {TerminalType::kNoCursorAddressing, "dumb",
       "TERM=\"dumb\" no sit\xA3"
       "a el cursor: se usa el modo de l\xA1neas sencillo.\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(lineModeNotice(c.type, c.term), c.notice) << c.term;
}

// TERM comes from outside: the notice must neither break into lines nor carry an escape sequence.
TEST(LineModeNotice, ATermValueCannotControlTheTerminal) {
  const std::string notice =
      lineModeNotice(TerminalType::kUnknown, "x\033]0;t\a\ny" + std::string(100, 'z'));
  EXPECT_EQ(notice.find_first_of("\033\a"), std::string::npos);
  // The first line feed found is the last byte, so there is no other.
  EXPECT_EQ(notice.find('\n'), notice.size() - 1);
  // The value starts with nine bytes, x to y, in which ESC, BEL and LF each become "?"; that
  // leaves 40 - 9 = 31 of the 100 z's before the cut.
  EXPECT_NE(notice.find("TERM=\"x?]0;t??y" + std::string(kShownTermLength - 9, 'z') + "...\""),
            std::string::npos)
      << notice;
}

}  // namespace
}  // namespace dados
