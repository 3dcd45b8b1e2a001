// The exact counting engine: the distribution of a sum of dice as polynomial coefficients.
//
// Coefficient k of a dice polynomial is the number of outcomes whose raw sum lies k above the
// smallest one; a die of f faces is 1 + x + ... + x^(f-1). Coefficients are exact big integers.
// A group of equal dice is one power of that polynomial, whose coefficients obey P·g' = n·P'·g
// (a few big-integer operations per coefficient with running sums, and symmetric); one more die
// is one pass of running sums over the coefficients; two large groups are multiplied at once by
// packing each polynomial into one big integer. A failing allocation throws std::bad_alloc.
#pragma once

#include <vector>

#include "counting/count.h"

namespace dados {

// Coefficients of (1 + x + ... + x^(faces-1))^dice: dice·(faces-1) + 1 of them.
// REQUIRES: faces >= 1, dice >= 0.
std::vector<Count> equalDicePower(int faces, int dice);

// Multiplies `poly` by one die of `faces` faces (one pass); `scratch` is reused storage.
// REQUIRES: faces >= 1, poly not empty.
void convolveDie(std::vector<Count>& poly, int faces, std::vector<Count>& scratch);

// The product of two polynomials with non-negative coefficients. REQUIRES: neither is empty.
std::vector<Count> multiplyPolynomials(const std::vector<Count>& a, const std::vector<Count>& b);

// `dice` dice of `faces` faces each.
struct DiceGroup {
  int faces;
  int dice;
};

// Groups of up to this many dice are added die by die; larger ones as a power.
inline constexpr int kDieByDieGroupLimit = 16;

// The polynomial of all groups together. REQUIRES: every faces >= 1 and dice >= 0.
std::vector<Count> countDiceGroups(std::vector<DiceGroup> groups);

}  // namespace dados
