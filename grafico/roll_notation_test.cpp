/*
 * Checks parseRoll from both sides: texts that must give an exact Roll, and texts that must give
 * no roll and an exact Spanish message. Each test walks a table, and every failure names the text
 * that caused it.
 */
#include "grafico/roll_notation.h"

#include <gtest/gtest.h>

namespace dados::grafico {
namespace {

TEST(RollNotationTest, ReadsTheUsualRolls) {
  struct Case {
    std::string_view text;
    Roll roll;
  };
  // Signs belong to the term that follows them, and constants are gathered wherever they stand:
  // "4-d6+3-2" leaves one subtracted die and 4 + 3 - 2 = 5. A bare "7" parses to a roll without
  // terms; it is rollLimitError that refuses a roll with no dice.
  const Case cases[] = {
      {"3d6-11", {{{3, 6, false}}, -11}},
      {"2d10-d6-11", {{{2, 10, false}, {1, 6, true}}, -11}},
      {"1000d6", {{{1000, 6, false}}, 0}},
      {"d20+d4+2", {{{1, 20, false}, {1, 4, false}}, 2}},
      {"-d6+10", {{{1, 6, true}}, 10}},
      {"+2D8", {{{2, 8, false}}, 0}},
      {"4-d6+3-2", {{{1, 6, true}}, 5}},
      {"7", {{}, 7}},
      {"999999999d1", {{{999'999'999, 1, false}}, 0}},
  };
  for (const Case& c : cases) {
    const RollParse parse = parseRoll(c.text);
    // Has to be an ASSERT: the next line dereferences the optional, which would be undefined
    // behaviour if the parse had failed.
    ASSERT_TRUE(parse.roll) << c.text << ": " << parse.error;
    EXPECT_EQ(*parse.roll, c.roll) << c.text;
  }
}

TEST(RollNotationTest, SaysWhatIsWrong) {
  struct Case {
    std::string_view text;
    std::string_view error;
  };
  // Positions count from 1 and point at the offending character, or at the die mark when the faces
  // are missing. 1000000000 is the first number over kMaxNotationNumber; the twenty-digit one
  // would not fit in int64_t, and must still be quoted in full.
  const Case cases[] = {
      {"", "la tirada está vacía"},
      {"3d", "falta el número de caras tras la «d» de la posición 2"},
      {"3d+1", "falta el número de caras tras la «d» de la posición 2"},
      {"d0", "un dado necesita al menos una cara"},
      {"0d6", "hace falta al menos un dado en cada término «NdT»"},
      {"2x6", "no se esperaba «x» en la posición 2"},
      {"3d6 + 1", "no se esperaba « » en la posición 4"},
      {"3d6+", "falta un término al final (un dado como d6 o un número)"},
      {"-", "falta un término al final (un dado como d6 o un número)"},
      {"3d6--1", "no se esperaba «-» en la posición 5"},
      // A character of several bytes is quoted whole; a byte that is no character, by its code.
      {"3d6·2", "no se esperaba «·» en la posición 4"},
      {"2d6€", "no se esperaba «€» en la posición 4"},
      {"d6+🎲", "no se esperaba «🎲» en la posición 4"},
      {"3d6\xEF", "no se esperaba «\\xEF» en la posición 4"},
      {"3d6\xC3(", "no se esperaba «\\xC3» en la posición 4"},
      {"dd6", "falta el número de caras tras la «d» de la posición 1"},
      {"1000000000d6", "el número 1000000000 es demasiado grande"},
      {"d12345678901234567890", "el número 12345678901234567890 es demasiado grande"},
  };
  for (const Case& c : cases) {
    const RollParse parse = parseRoll(c.text);
    EXPECT_FALSE(parse.roll) << c.text;
    EXPECT_EQ(parse.error, c.error) << c.text;
  }
}

}  // namespace
}  // namespace dados::grafico
