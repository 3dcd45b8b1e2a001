// Reference chances of rolls for the grafico tests, by the plainest means: every outcome of a keep
// or drop group enumerated, sums and pools die by die, the terms convolved, and exploding dice
// followed roll by roll. Exact fractions; small rolls only.
#pragma once

#include <gmpxx.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <vector>

#include "counting/limb_polynomial.h"
#include "grafico/roll.h"

namespace dados::grafico {

using Chances = std::map<int64_t, mpq_class>;

// The value of one term for one outcome of its dice.
inline int64_t termValue(const DiceTerm& term, std::vector<int64_t> dice) {
  const auto sum = [](auto from, auto to) { return std::accumulate(from, to, int64_t{0}); };
  const auto p = static_cast<long>(term.parameter);
  int64_t value = 0;
  switch (term.rule) {
    case DiceRule::kAtLeast:
      value = std::count_if(dice.begin(), dice.end(), [&](int64_t d) { return d >= p; });
      break;
    case DiceRule::kAtMost:
      value = std::count_if(dice.begin(), dice.end(), [&](int64_t d) { return d <= p; });
      break;
    case DiceRule::kKeepHighest:  // the p first from the top
    case DiceRule::kDropHighest:  // all after them
      std::sort(dice.begin(), dice.end(), std::greater<>());
      value = term.rule == DiceRule::kKeepHighest ? sum(dice.begin(), dice.begin() + p)
                                                  : sum(dice.begin() + p, dice.end());
      break;
    case DiceRule::kKeepLowest:
    case DiceRule::kDropLowest:
      std::sort(dice.begin(), dice.end());
      value = term.rule == DiceRule::kKeepLowest ? sum(dice.begin(), dice.begin() + p)
                                                 : sum(dice.begin() + p, dice.end());
      break;
    case DiceRule::kSum:
    case DiceRule::kExploding:
      value = sum(dice.begin(), dice.end());
      break;
  }
  return term.subtracted ? -value : value;
}

// The chances of a + b for a and b independent.
inline Chances convolved(const Chances& a, const Chances& b) {
  Chances sum;
  for (const auto& [x, p] : a) {
    for (const auto& [y, q] : b) sum[x + y] += p * q;
  }
  return sum;
}

// The chances of one term, its sign included: a keep or drop group by every outcome of its dice
// one by one; a sum or a pool die by die, each die on its own.
inline Chances termChances(const DiceTerm& term) {
  const mpq_class face(1, static_cast<long>(term.faces));
  if (!keepsSome(term)) {
    Chances die;
    for (int64_t f = 1; f <= term.faces; ++f)
      die[termValue({1, term.faces, term.subtracted, term.rule, term.parameter}, {f})] += face;
    Chances total{{0, mpq_class(1)}};
    for (int64_t i = 0; i < term.count; ++i) total = convolved(total, die);
    return total;
  }
  std::vector<int64_t> dice(static_cast<size_t>(term.count), 1);
  mpq_class chance = 1;
  for (int64_t i = 0; i < term.count; ++i) chance *= face;
  Chances totals;
  while (true) {
    totals[termValue(term, dice)] += chance;
    size_t die = 0;
    while (die < dice.size() && dice[die] == term.faces) dice[die++] = 1;
    if (die == dice.size()) return totals;
    ++dice[die];
  }
}

// The chances of the roll's terms that do not explode, with the constant.
inline Chances enumeratedTotals(const Roll& roll) {
  Chances totals{{roll.constant, mpq_class(1)}};
  for (const DiceTerm& term : roll.terms) {
    if (term.rule != DiceRule::kExploding) totals = convolved(totals, termChances(term));
  }
  return totals;
}

// The chance of each value up to `most` of one exploding die: a face below the highest ends the
// die, the highest rolls again.
inline Chances followedRolls(int64_t faces, int64_t most) {
  Chances chances;
  mpq_class reach = 1;  // the chance of getting this far
  for (int64_t base = 0; base < most; base += faces) {
    reach /= static_cast<long>(faces);
    for (int64_t face = 1; face < faces && base + face <= most; ++face) {
      chances[base + face] += reach;
    }
  }
  return chances;
}

// The chances of a + b for a and b independent, up to `most`.
inline Chances added(const Chances& a, const Chances& b, int64_t most) {
  Chances sum;
  for (const auto& [x, p] : a) {
    for (const auto& [y, q] : b) {
      if (x + y <= most) sum[x + y] += p * q;
    }
  }
  return sum;
}

// The chances of the sum of exploding `groups` up to `most`, die after die.
inline Chances followedSum(const std::vector<DiceGroup>& groups, int64_t most) {
  Chances sum{{0, mpq_class(1)}};
  for (const DiceGroup& group : groups) {
    const Chances die = followedRolls(group.faces, most);
    for (int i = 0; i < group.dice; ++i) sum = added(sum, die, most);
  }
  return sum;
}

// The chance of each total of the roll up to `most`; exploding dice are added.
inline Chances referenceChances(const Roll& roll, int64_t most) {
  const Chances bounded = enumeratedTotals(roll);
  const std::vector<DiceGroup> exploding = explodingGroups(roll);
  if (exploding.empty()) return bounded;
  return added(bounded, followedSum(exploding, most - bounded.begin()->first), most);
}

}  // namespace dados::grafico
