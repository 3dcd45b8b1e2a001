#include "grafico/roll_notation.h"

#include <gtest/gtest.h>

namespace dados::grafico {
namespace {

TEST(RollNotationTest, ReadsTheUsualRolls) {
  struct Case {
    std::string_view text;
    Roll roll;
  };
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
      {"4d6k3", {{{4, 6, false, DiceRule::kKeepHighest, 3}}, 0}},
      {"4D6KH3+2", {{{4, 6, false, DiceRule::kKeepHighest, 3}}, 2}},
      {"4d6kl3", {{{4, 6, false, DiceRule::kKeepLowest, 3}}, 0}},
      {"4d6d1", {{{4, 6, false, DiceRule::kDropLowest, 1}}, 0}},
      {"4d6DL1", {{{4, 6, false, DiceRule::kDropLowest, 1}}, 0}},
      {"4d6dh1", {{{4, 6, false, DiceRule::kDropHighest, 1}}, 0}},
      {"2d20kh1+5-d4", {{{2, 20, false, DiceRule::kKeepHighest, 1}, {1, 4, true}}, 5}},
      {"-2d20kl1", {{{2, 20, true, DiceRule::kKeepLowest, 1}}, 0}},
      {"10d10>=7", {{{10, 10, false, DiceRule::kAtLeast, 7}}, 0}},
      {"10d10<=2", {{{10, 10, false, DiceRule::kAtMost, 2}}, 0}},
      {"6d6>=5+2d6>=6",
       {{{6, 6, false, DiceRule::kAtLeast, 5}, {2, 6, false, DiceRule::kAtLeast, 6}}, 0}},
      {"d6!", {{{1, 6, false, DiceRule::kExploding}}, 0}},
      {"3d6!+1", {{{3, 6, false, DiceRule::kExploding}}, 1}},
      {"2-d4!", {{{1, 4, true, DiceRule::kExploding}}, 2}},
  };
  for (const Case& c : cases) {
    const RollParse parse = parseRoll(c.text);
    ASSERT_TRUE(parse.roll) << c.text << ": " << parse.error;
    EXPECT_EQ(*parse.roll, c.roll) << c.text;
  }
}

TEST(RollNotationTest, SaysWhatIsWrong) {
  struct Case {
    std::string_view text;
    std::string_view error;
  };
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
      {"4d6k5", "«4d6k5» guarda 5 dados, pero sólo se tiran 4"},
      {"4d6k0", "«4d6k0» no guarda ningún dado"},
      {"4d6kl", "falta cuántos dados se guardan tras «4d6kl» (posición 4)"},
      {"4d6d4", "«4d6d4» quita los 4 dados que se tiran"},
      {"d6d1", "«d6d1» quita el único dado que se tira"},
      {"4d6dh", "falta cuántos dados se quitan tras «4d6dh» (posición 4)"},
      {"4d6k3k1", "no se esperaba «k» en la posición 6"},
      {"4d6kx3", "falta cuántos dados se guardan tras «4d6k» (posición 4)"},
      {"d6!!", "«d6!!»: un dado que explota lleva un solo «!»"},
      {"d1!", "«d1!» explotaría sin fin: un dado que explota necesita al menos dos caras"},
      {"3d6!k2", "no se esperaba «k» en la posición 5"},
      {"10d10>=11", "«10d10>=11»: el objetivo 11 no está entre 1 y 10, las caras del dado"},
      {"10d10<=0", "«10d10<=0»: el objetivo 0 no está entre 1 y 10, las caras del dado"},
      {"10d10>7", "tras «>» se espera «=» en la posición 7 (10d10>=7 cuenta los dados de 7 o más)"},
      {"10d10>=", "falta el objetivo tras «10d10>=» (posición 6)"},
      {"3d6 vs", "no se esperaba « » en la posición 4"},
  };
  for (const Case& c : cases) {
    const RollParse parse = parseRoll(c.text);
    EXPECT_FALSE(parse.roll) << c.text;
    EXPECT_EQ(parse.error, c.error) << c.text;
  }
}

}  // namespace
}  // namespace dados::grafico
