// Exploding dice: a die that shows its highest face is rolled again and the new roll added, again
// and again without end. Their sum has a lowest value (one per die) and no highest, so it is
// counted exactly over a window of values from the lowest on, and the rest of the chance, past
// the window, is what the window leaves out.
//
// A die of f faces shows k·f + r (k explosions, then r from 1 to f - 1) with chance f^-(k+1).
// Within a window of w values no sum has more than (w - 1) / f explosions of a kind of die, so
// with outcomes scaled by f^(dice + (w - 1) / f) for each kind every chance in the window is a
// whole count. A die multiplies the counts by 1 + x + ... + x^(f-2) (running sums) and then by
// the series sum of f^-k x^(kf) (S_m = R_m + S_(m-f) / f, the division exact), so each die costs
// a few big additions per value of the window.
#pragma once

#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "counting/count.h"
#include "counting/limb_polynomial.h"

namespace dados::grafico {

// The chance left out of a roll with exploding dice stays below 1 / kRestDivisor.
inline constexpr double kRestDivisor = 1e9;

// The shortest window (values from the lowest sum on) that the sum of `groups` goes past with a
// chance below 1 / (2 · kRestDivisor), estimated in doubles, which leaves the exact chance below
// 1 / kRestDivisor; `most` + 1 when it is longer than `most`. REQUIRES: every faces >= 2, dice
// >= 1.
size_t explodingReach(const std::vector<DiceGroup>& groups, size_t most);

struct ExplodingCounts {
  std::vector<Count> ways;  // ways[m]: the outcomes whose sum is the dice + m, for m < window
  Count outcomes;           // all outcomes, those past the window included
};

// The exact counts of the sum of `groups` over a window of `window` values. A failing allocation
// throws std::bad_alloc. REQUIRES: every faces >= 2, dice >= 0; window >= 1.
ExplodingCounts explodingCounts(const std::vector<DiceGroup>& groups, size_t window);

// The mean and variance of one exploding die of `faces` faces: f / (f - 1) + f / 2 and
// f³ / (f - 1)² + f (f - 2) / 12 (the explosions are geometric, the last roll uniform on the
// other faces and independent of them). REQUIRES: faces >= 2.
mpq_class explodingMean(int64_t faces);
mpq_class explodingVariance(int64_t faces);

}  // namespace dados::grafico
