// Dice polynomials over fixed-width limb arrays, and the three ways of the counting plan to form
// them: a die added by running sums, several groups of equal dice at once by their recurrence, and
// the product of two polynomials packed into one big integer each.
//
// A LimbPolynomial holds its coefficients side by side, each in the same number of limbs (GMP's
// machine words), with room for a fixed number of them: nothing is allocated per coefficient or per
// die. Every operation keeps the counts exact, provided the width holds the polynomial's total
// (the sum of its coefficients), which bounds every coefficient and every running sum.
#pragma once

#include <gmp.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "counting/count.h"

namespace dados {

// `dice` dice of `faces` faces each. A subtracted die has as many consecutive faces as an added
// one, so it has the same polynomial and belongs to the same group.
struct DiceGroup {
  int faces;
  int dice;
};

class LimbPolynomial {
 public:
  // The polynomial 1, with room for `capacity` coefficients of `width` limbs.
  // REQUIRES: capacity >= 1, width >= 1.
  LimbPolynomial(size_t capacity, size_t width);

  size_t length() const { return length_; }
  size_t capacity() const { return capacity_; }
  size_t width() const { return width_; }
  mp_limb_t* coefficient(size_t k) { return limbs_.get() + k * width_; }
  const mp_limb_t* coefficient(size_t k) const { return limbs_.get() + k * width_; }
  // Grows or shrinks to `length` coefficients; the new ones are 0. REQUIRES: length <= capacity.
  void resize(size_t length);

  std::vector<Count> toCounts() const;

 private:
  size_t capacity_;
  size_t width_;
  size_t length_ = 1;
  // Room for capacity·width limbs; those past the length are not initialised.
  std::unique_ptr<mp_limb_t[]> limbs_;
};

// The number of outcomes of `groups`, the product of faces to the power of dice.
Count outcomeTotal(const std::vector<DiceGroup>& groups);

// Limbs that hold outcomeTotal(groups).
size_t totalLimbs(const std::vector<DiceGroup>& groups);

// Coefficients of the product of `groups`: the sum of dice·(faces - 1), plus one.
size_t polynomialLength(const std::vector<DiceGroup>& groups);

// Limbs of the value in the low `width` limbs at `x`, leading zero limbs left out.
size_t usedLimbs(const mp_limb_t* x, size_t width);

// The upper coefficients from the lower ones: poly(k) = poly(length - 1 - k), `limbs` each, for
// every k past the middle up to `upTo`.
void mirrorUpperHalf(LimbPolynomial& poly, size_t limbs, size_t upTo = SIZE_MAX);

// True when `poly` is the polynomial 1 with room for the product of `groups` and a width that
// holds the product's total: what a recurrence that forms the product in place needs.
bool isOneWithRoomFor(const LimbPolynomial& poly, const std::vector<DiceGroup>& groups);

// The coefficients as a LimbPolynomial. REQUIRES: every coefficient fits `width` limbs,
// coefficients.size() <= capacity.
LimbPolynomial toLimbPolynomial(const std::vector<Count>& coefficients, size_t capacity,
                                size_t width);

// Multiplies `poly` by one die of `faces` faces: a pass of running sums up the coefficients, then
// one of differences down them, both on the low `usedLimbs` limbs and only up to the middle; the
// upper half is the lower one mirrored, all of it, or with `nextFaces` > 1 only what a next die of
// that many faces reads: the coefficients up to the middle of that product. REQUIRES: poly
// symmetric (as every product of dice is) up to the new middle (all of it, or what a previous call
// with `nextFaces` = faces left); room for faces - 1 more coefficients; usedLimbs <= width holds
// the new total.
void addDie(LimbPolynomial& poly, int faces, size_t usedLimbs, int nextFaces = 0);

// True when jointPower can count `groups` together: the multipliers of their recurrence up to the
// middle coefficient fit one limb. REQUIRES: at least two groups, faces >= 2 and dice >= 1 each.
bool jointRecurrenceFits(const std::vector<DiceGroup>& groups);

// The product of `groups` from the recurrence of its coefficients: with G the product of one die
// of each group and H = sum of dice·g'·G/g over the groups, P·H = P'·G, so each coefficient is a
// sum of deg G earlier ones times one-limb multipliers. Only the lower half is computed; the
// polynomial is symmetric. Throws std::logic_error, leaving `poly` as it was, unless
// jointRecurrenceFits(groups) and `poly` is the polynomial 1 with room for the product and a
// width that holds the product's total.
void jointPower(const std::vector<DiceGroup>& groups, LimbPolynomial& poly);

// The product of two polynomials with non-negative coefficients, each packed into one integer with
// room for the widest product coefficient in every slot. The result has room for `capacity`
// coefficients of `width` limbs. REQUIRES: capacity >= a.length() + b.length() - 1 and `width`
// holds every coefficient of the product.
LimbPolynomial multiplyLimbPolynomials(const LimbPolynomial& a, const LimbPolynomial& b,
                                       size_t capacity, size_t width);

}  // namespace dados
