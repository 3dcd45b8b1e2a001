// The product of any groups of dice from one recurrence whose multipliers are the dice's own
// numbers: a way of the counting plan to form a whole roll at once.
//
// A die of f faces is (1 - x^f)/(1 - x), so the logarithm of the product P of all dice has the
// coefficient (N - sum of f·n(f) over the face counts f that divide m)/m at x^m, where N is the
// number of dice and n(f) that of dice of f faces. From P' = P·(log P)':
//
//   m·p(m) = N·(p(0) + ... + p(m - 1)) - sum over f of f·n(f)·(p(m - f) + p(m - 2f) + ...),
//
// one running sum and one strided sum per face count, each kept up to date with one addition per
// coefficient. Per coefficient that is two one-limb operations per face count, however many dice
// there are and however large the coefficients; nothing in it grows past the product's total.
#pragma once

#include <vector>

#include "counting/limb_polynomial.h"

namespace dados {

// The product of `groups` by the recurrence over strided sums; only the lower half is computed,
// the polynomial is symmetric. Groups of one face or no dice change nothing; groups of equal
// faces may come apart. Throws std::logic_error, leaving `poly` as it was, unless
// isOneWithRoomFor(poly, groups). REQUIRES: every faces >= 1 and dice >= 0.
void stridedSumPower(const std::vector<DiceGroup>& groups, LimbPolynomial& poly);

}  // namespace dados
