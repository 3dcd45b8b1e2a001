// Counting mixed dice like an odometer: every combination of faces is visited once, the first die
// turning fastest; a die past its highest face goes back to its lowest and moves the next one on.
//
// The sum of a combination is kept up to date as the dice turn, so a visit costs only the turn of
// the first die, and a carry adds what the carried dice changed. Nothing is allocated. Afterwards
// every `current` is back at its `low`.
#pragma once

#include <cstdint>

#include "frame/table.h"
#include "frame/ways_tally.h"
#include "tesquin/die.h"

namespace dados {

// Calls visit(sum) once per combination in odometer order, with every die's `current` set to its
// face in the combination. REQUIRES: every current == low on entry.
template <class Visit>
void forEachCombination(Table<DieSpec>& dice, Visit&& visit) {
  if (dice.size() == 0) return;
  DieSpec* const die = dice.data();
  const int count = dice.size();
  int32_t others = 0;  // the faces of dice 2 .. N
  for (int k = 1; k < count; ++k) others += die[k].current;
  DieSpec& first = die[0];
  while (true) {
    for (int32_t face = first.low;; ++face) {
      first.current = static_cast<int16_t>(face);
      visit(others + face);
      if (face == first.high) break;
    }
    first.current = first.low;
    int k = 1;
    while (true) {
      if (k == count) return;
      if (die[k].current != die[k].high) {
        ++die[k].current;
        ++others;
        break;
      }
      others -= die[k].high - die[k].low;
      die[k].current = die[k].low;
      ++k;
    }
  }
}

// Adds 1 to `ways` of the sum of every combination.
// REQUIRES: every current == low; ways covers the sums of the lows .. the sums of the highs.
void enumerateOdometer(Table<DieSpec>& dice, WaysTally& ways);

// The product of the dice's face counts, saturated at UINT64_MAX.
uint64_t combinationCount(const Table<DieSpec>& dice);

}  // namespace dados
