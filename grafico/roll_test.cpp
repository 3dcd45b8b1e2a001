/*
 * Checks what is derived from a Roll: its text, its range of totals and the reason it cannot be
 * counted. The rolls are built directly as terms and a constant, without parseRoll, so a failure
 * here does not come from the parser. The limit cases mostly come in pairs, the last roll accepted
 * and the first refused.
 */
#include "grafico/roll.h"

#include <gtest/gtest.h>

namespace dados::grafico {
namespace {

TEST(RollTest, TextInTheUsualNotation) {
  struct Case {
    Roll roll;
    std::string_view text;
  };
  // Fixes the one spelling rollText chooses where the notation has several: no count for a single
  // die, "k3" rather than "kh3", "d1" rather than "dl1". A zero constant is left out unless there
  // is nothing else to write.
  const Case cases[] = {
      {{{{3, 6, false}}, -11}, "3d6-11"},
      {{{{2, 10, false}, {1, 6, true}}, -11}, "2d10-d6-11"},
      {{{{1, 20, false}, {1, 4, false}}, 2}, "d20+d4+2"},
      {{{{1, 6, true}, {2, 6, false}}, 0}, "-d6+2d6"},
      {{{}, 0}, "0"},
      {{{}, -4}, "-4"},
      {{{{4, 6, false, DiceRule::kKeepHighest, 3}}, 2}, "4d6k3+2"},
      {{{{4, 6, false, DiceRule::kKeepLowest, 3}}, 0}, "4d6kl3"},
      {{{{4, 6, false, DiceRule::kDropLowest, 1}}, 0}, "4d6d1"},
      {{{{4, 6, false, DiceRule::kDropHighest, 1}, {1, 4, true}}, 0}, "4d6dh1-d4"},
      {{{{10, 10, false, DiceRule::kAtLeast, 7}, {1, 6, true, DiceRule::kAtMost, 2}}, 0},
       "10d10>=7-d6<=2"},
      {{{{3, 6, false, DiceRule::kExploding}}, 1}, "3d6!+1"},
  };
  for (const Case& c : cases) EXPECT_EQ(rollText(c.roll), c.text);
}

// A subtracted die pulls the other way: the lowest total takes its highest face and the highest
// total its 1. Here that gives -15 to 8, which is 24 totals with both ends counted.
TEST(RollTest, TotalsRunFromTheLowToTheHighFaces) {
  const Roll roll{{{2, 10, false}, {1, 6, true}}, -11};
  EXPECT_EQ(lowestTotal(roll), 2 - 6 - 11);
  EXPECT_EQ(highestTotal(roll), 20 - 1 - 11);
  EXPECT_EQ(totalsCount(roll), 24);
  EXPECT_EQ(diceCount(roll), 3);
}

TEST(RollTest, TotalsOfTermsThatKeepCountOrExplode) {
  struct Case {
    Roll roll;
    int64_t lowest;
    int64_t highest;
  };
  // Keep and drop terms range over the dice that remain: 5d10dh2 adds three, so 3 to 30. A pool
  // counts dice, so it starts at 0. For d6!, 71 is eleven sixes and a 5; stopping one six earlier,
  // at 65, would leave a chance of about 2.8e-9, still over one in 1,000,000,000. Subtracting
  // mirrors the range: 3 - 71 = -68 and 3 - 1 = 2.
  const Case cases[] = {
      {{{{4, 6, false, DiceRule::kKeepHighest, 3}}, 2}, 5, 20},
      {{{{5, 10, false, DiceRule::kDropHighest, 2}}, 0}, 3, 30},
      {{{{2, 20, true, DiceRule::kKeepLowest, 1}}, 0}, -20, -1},
      {{{{10, 10, false, DiceRule::kAtLeast, 7}}, 0}, 0, 10},
      {{{{6, 6, true, DiceRule::kAtMost, 2}}, 1}, -5, 1},
      // A d6! passes 71 only after twelve sixes in a row, a chance of 4.6e-10.
      {{{{1, 6, false, DiceRule::kExploding}}, 0}, 1, 71},
      {{{{1, 6, true, DiceRule::kExploding}}, 3}, -68, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lowestTotal(c.roll), c.lowest) << rollText(c.roll);
    EXPECT_EQ(highestTotal(c.roll), c.highest) << rollText(c.roll);
  }
}

TEST(RollTest, LimitsOfThePrograms) {
  struct Case {
    Roll roll;
    const char* error;  // nullptr: a program takes the roll
  };
// A macro because the compiler joins adjacent string literals, which it would not do with a
// constant; each case puts its own dice count in front.
#define TOO_MANY_DICE " dados; como mucho 5957 (16383 si son todos iguales y se suman)"
  // One-faced dice have a single total, so those cases reach the dice limits without touching the
  // limit on totals. When both are exceeded, as with 999999999 dice of 999999999 faces, the dice
  // are reported. Beside an exploding d6, with its 71 totals, 8000d2 gives 8001 + 70 = 8071 and
  // fits, while 8150d2 gives 8151 + 70 = 8221 and does not; 8192d2 already has 8193 of its own,
  // hence the different message.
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
      // The rolls only dados-grafico counts have limits of their own.
      {{{{1000, 20, false, DiceRule::kKeepHighest, 1}}, 0}, nullptr},
      {{{{1001, 20, false, DiceRule::kKeepHighest, 1}}, 0},
       "el grupo 1001d20k1 tiene 1001 dados; un grupo que guarda o quita dados tiene como mucho "
       "1000"},
      {{{{1001, 20, false, DiceRule::kDropHighest, 1}}, 0},
       "el grupo 1001d20dh1 tiene 1001 dados; un grupo que guarda o quita dados tiene como mucho "
       "1000"},
      {{{{1000, 9, false, DiceRule::kKeepHighest, 1000}}, 0}, nullptr},  // 8,001 totals
      {{{{1000, 10, false, DiceRule::kKeepHighest, 1000}}, 0},
       "la tirada tiene 9001 totales posibles; como mucho 8192"},
      {{{{8191, 6, false, DiceRule::kAtLeast, 5}}, 0}, nullptr},
      {{{{8192, 6, false, DiceRule::kAtLeast, 5}}, 0},
       "la tirada tiene 8193 totales posibles; como mucho 8192"},
      {{{{5958, 1, true}, {1, 2, false, DiceRule::kAtMost, 1}}, 0},  // a sum of a list
       "la tirada tiene 5958" TOO_MANY_DICE},
      {{{{100, 6, false, DiceRule::kExploding}}, 0}, nullptr},
      {{{{101, 6, false, DiceRule::kExploding}}, 0},
       "la tirada tiene 101 dados que explotan; como mucho 100"},
      {{{{1, 6, false, DiceRule::kExploding}, {1, 4, true, DiceRule::kExploding}}, 0},
       "no se cuentan a la vez dados que explotan sumados y restados"},
      {{{{8000, 2, false}, {1, 6, false, DiceRule::kExploding}}, 0}, nullptr},
      {{{{8150, 2, false}, {1, 6, false, DiceRule::kExploding}}, 0},
       "con los dados que explotan contados hasta que lo que queda baja de 1 entre 1000000000, la "
       "tirada tiene más de 8192 totales posibles"},
      {{{{8192, 2, false}, {1, 6, false, DiceRule::kExploding}}, 0},
       "la tirada tiene más de 8193 totales posibles; como mucho 8192"},
  };
#undef TOO_MANY_DICE
  for (const Case& c : cases) {
    // The null pointer is turned into nullopt first, since a std::string must not be built from
    // one. Comparing optionals then checks acceptance and the exact message together.
    const std::optional<std::string> expected =
        c.error ? std::optional<std::string>(c.error) : std::nullopt;
    EXPECT_EQ(rollLimitError(c.roll), expected) << rollText(c.roll);
  }
}

}  // namespace
}  // namespace dados::grafico
