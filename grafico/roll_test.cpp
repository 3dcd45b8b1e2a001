#include "grafico/roll.h"

#include <gtest/gtest.h>

namespace dados::grafico {
namespace {

TEST(RollTest, TextInTheUsualNotation) {
  struct Case {
    Roll roll;
    std::string_view text;
  };
  const Case cases[] = {
      {{{{3, 6, false}}, -11}, "3d6-11"},
      {{{{2, 10, false}, {1, 6, true}}, -11}, "2d10-d6-11"},
      {{{{1, 20, false}, {1, 4, false}}, 2}, "d20+d4+2"},
      {{{{1, 6, true}, {2, 6, false}}, 0}, "-d6+2d6"},
      {{{}, 0}, "0"},
      {{{}, -4}, "-4"},
  };
  for (const Case& c : cases) EXPECT_EQ(rollText(c.roll), c.text);
}

TEST(RollTest, TotalsRunFromTheLowToTheHighFaces) {
  const Roll roll{{{2, 10, false}, {1, 6, true}}, -11};
  EXPECT_EQ(lowestTotal(roll), 2 - 6 - 11);
  EXPECT_EQ(highestTotal(roll), 20 - 1 - 11);
  EXPECT_EQ(totalsCount(roll), 24);
  EXPECT_EQ(diceCount(roll), 3);
}

TEST(RollTest, LimitsOfThePrograms) {
  struct Case {
    Roll roll;
    const char* error;  // nullptr: a program takes the roll
  };
#define TOO_MANY_DICE " dados; como mucho 5957 (16383 si son todos iguales y se suman)"
  const Case cases[] = {
      {{{{1, 8192, false}}, 0}, nullptr},
      {{{{1, 8193, true}}, 0}, "la tirada tiene 8193 totales posibles; como mucho 8192"},
      {{{{8191, 2, false}}, 0}, nullptr},  // the equal-dice program, 8,192 totals
      {{{{16383, 1, false}}, 0}, nullptr},
      {{{{16384, 1, false}}, 0}, "la tirada tiene 16384" TOO_MANY_DICE},
      {{{{5957, 1, true}}, 0}, nullptr},  // a list: subtracted dice
      {{{{5958, 1, true}}, 0}, "la tirada tiene 5958" TOO_MANY_DICE},
      {{{{5000, 1, false}, {957, 2, false}}, 0}, nullptr},
      {{{{5000, 1, false}, {958, 2, false}}, 0}, "la tirada tiene 5958" TOO_MANY_DICE},
      {{{{1, 6, false}}, 32767}, nullptr},
      {{{{1, 6, false}}, -32768}, nullptr},
      {{{{1, 6, false}}, 32768}, "la constante 32768 no está entre -32768 y 32767"},
      {{{{1, 6, false}}, -32769}, "la constante -32769 no está entre -32768 y 32767"},
      {{{}, 5}, "la tirada no tiene ningún dado"},
      {{{{999'999'999, 999'999'999, false}}, 0}, "la tirada tiene 999999999" TOO_MANY_DICE},
      {{{{2, 999'999'999, true}}, 0},
       "la tirada tiene 1999999997 totales posibles; como mucho 8192"},
  };
#undef TOO_MANY_DICE
  for (const Case& c : cases) {
    const std::optional<std::string> expected =
        c.error ? std::optional<std::string>(c.error) : std::nullopt;
    EXPECT_EQ(rollLimitError(c.roll), expected) << rollText(c.roll);
  }
}

}  // namespace
}  // namespace dados::grafico
