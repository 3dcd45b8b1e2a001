// The sum of the highest (or lowest) dice kept from a group of equal dice, counted by order
// statistics, never by enumerating the outcomes.
//
// For each value v of the lowest kept die, the a dice above it (a < kept, chosen in C(n, a) ways)
// are a dice of f - v faces set on top of v, and the other n - a are at v or below with at least
// kept - a of them at v: sum over i <= n - kept of C(n - a, i) (v - 1)^i ways. Two ways to add up
// the dice above:
// - value by value, Horner's rule over a on fixed-width limbs (each wide enough for every
//   outcome): about faces² · kept² / 2 additions of such numbers;
// - all values in one series, where the faces count once: about faces · kept² products by a
//   binomial and kept running sums of the whole series.
// The second is the faster from about ten faces on, whatever the kept dice. The lowest dice are
// the highest of the mirrored faces.
#pragma once

#include <cstdint>
#include <vector>

#include "counting/count.h"

namespace dados::grafico {

enum class KeepMethod { kByLowestKeptValue, kOneSeries };

// The cheaper method for a group of dice of `faces` faces, however many are rolled and kept.
KeepMethod keepMethodFor(int64_t faces);

// Coefficient k: the outcomes of `dice` dice of `faces` faces whose `kept` highest add up to
// kept + k; kept · (faces - 1) + 1 of them. REQUIRES: 1 <= kept <= dice, faces >= 1.
std::vector<Count> keepHighestCounts(int64_t dice, int64_t faces, int64_t kept);
std::vector<Count> keepHighestCounts(int64_t dice, int64_t faces, int64_t kept, KeepMethod method);

// The same for the `kept` lowest dice.
std::vector<Count> keepLowestCounts(int64_t dice, int64_t faces, int64_t kept);

}  // namespace dados::grafico
