// The exact counting engine: the distribution of a sum of dice as polynomial coefficients.
//
// Coefficient k of a dice polynomial is the number of outcomes whose raw sum lies k above the
// smallest one; a die of f faces is 1 + x + ... + x^(f-1). Coefficients are exact big integers.
// A group of equal dice is one power of that polynomial, whose coefficients obey P·g' = n·P'·g
// (a few big-integer operations per coefficient with running sums, and symmetric). A roll of
// several groups is counted by a plan of steps chosen by cost (counting_plan.h). A failing
// allocation throws std::bad_alloc.
#pragma once

#include <vector>

#include "counting/count.h"
#include "counting/limb_polynomial.h"

namespace dados {

// Coefficients of (1 + x + ... + x^(faces-1))^dice: dice·(faces-1) + 1 of them.
// REQUIRES: faces >= 1, dice >= 0.
std::vector<Count> equalDicePower(int faces, int dice);

// The polynomial of all groups together, counted by the cheapest plan (counting_plan.h).
// REQUIRES: every faces >= 1 and dice >= 0.
std::vector<Count> countDiceGroups(std::vector<DiceGroup> groups);

}  // namespace dados
