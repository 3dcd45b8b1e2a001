/*
 * Turns each answer typed in the dialogue into a die: readDieList asks, dieFor derives the faces
 * from the answer's sign, dieLabel writes the text, and the running sums become the range the
 * caller passes on to the counting.
 */
#include "tesquin/die_list.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace dados {

std::array<char, kDieLabelLength> dieLabel(int16_t value) {
  // Negated as int because 32768 does not fit int16_t: the answer -32768 gives 32768 and the label
  // "-d327".
  const int magnitude = value < 0 ? -int{value} : int{value};
  // " d" or "-d" and the digits, at most 2 + 5 characters, then cut or padded to the label.
  char text[2 + 5] = {value < 0 ? '-' : ' ', 'd'};
  const char* end = std::to_chars(text + 2, std::end(text), magnitude).ptr;
  std::array<char, kDieLabelLength> label;
  label.fill(' ');
  const auto length = std::min(static_cast<size_t>(end - text), label.size());
  std::copy_n(text, length, label.begin());
  return label;
}

DieSpec dieFor(int16_t value) {
  DieSpec die{};
  die.low = value > 0 ? int16_t{1} : value;
  die.high = value > 0 ? value : int16_t{-1};
  die.current = die.low;
  die.label = dieLabel(value);
  return die;
}

SumRange readDieList(Table<DieSpec>& dice, DialogueIo& io) {
  SumRange range{0, 0};
  for (int i = dice.lower(); i <= dice.upper(); ++i) {
    int16_t value = 0;
    do {
      io.printer.printText(kDieQuestion, Separator::kJoin);
      io.printer.printNumber(i, Separator::kJoin);
      value = io.questions.askInteger("");
    } while (value == 0);
    dice[i] = dieFor(value);
    // The sums are cut to 16 bits: two dice of 32767 give hi = -2, which no longer equals the
    // 64-bit sum countMixedDice compares it with.
    range.lo = static_cast<int16_t>(range.lo + dice[i].low);
    range.hi = static_cast<int16_t>(range.hi + dice[i].high);
  }
  return range;
}

}  // namespace dados
