// The counting of the mixed-dice program: a list of dice, each added or subtracted.
//
// countMixedDice creates sumTable for lo .. hi (the sums of the lows and of the highs as the die
// entry formed them in 16 bits), so more than 8,192 rows stop the program with "Subscript out of
// range"; so does a list whose true sums do not fit 16 bits, as no table could hold its range.
// Every outcome is counted exactly: by the odometer when its 32-bit counts are exact and its
// estimated cost is below the polynomial engine's plan, otherwise with the engine, dice of equal
// face counts (added or subtracted) taken as one group. The result has its total filled, and
// every die's `current` is at its `low`.
#pragma once

#include <cstdint>
#include <vector>

#include "counting/count.h"
#include "frame/sum_table.h"
#include "frame/table.h"
#include "tesquin/die.h"

namespace dados {

// True when the odometer counts `dice` (else the engine): at most 2^31 - 1 combinations, and
// cheaper by their estimated costs.
bool countsByOdometer(const Table<DieSpec>& dice);

// The engine's count: coefficient k is the ways of the sum of the lows plus k.
// REQUIRES: every die has low <= high.
std::vector<Count> mixedDicePolynomial(const Table<DieSpec>& dice);

// REQUIRES: every die has low <= high and current == low.
SumTable countMixedDice(Table<DieSpec>& dice, int16_t lo, int16_t hi);

}  // namespace dados
