// Two rolls compared: the outcomes of both together in which the first total is higher than the
// second, equal to it, or lower.
//
// Each pair of outcomes counts once, so the four counts add up to the product of the rolls'
// outcomes. The rest of a roll with exploding dice (distribution.h) lies past its last counted
// total (or before its first): a pair with such an outcome is higher or lower when the other
// total is on the near side of that end, and undecided otherwise. Sums over the counts, so the
// cost is linear in the totals.
#pragma once

#include "counting/count.h"
#include "grafico/distribution.h"

namespace dados::grafico {

struct Comparison {
  Count higher;
  Count equal;
  Count lower;
  Count undecided;  // pairs with a rest whose order is not known
  Count outcomes;   // all pairs: first.outcomes · second.outcomes
};

Comparison compareRolls(const Distribution& first, const Distribution& second);

}  // namespace dados::grafico
