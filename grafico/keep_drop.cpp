#include "grafico/keep_drop.h"

#include <algorithm>
#include <utility>

#include "counting/limb_polynomial.h"

namespace dados::grafico {
namespace {

// The binomials C(n, a) for a = 0 .. last.
std::vector<Count> binomials(unsigned long n, unsigned long last) {
  std::vector<Count> row(last + 1);
  row[0] = 1;
  for (unsigned long a = 1; a <= last; ++a) {
    row[a] = row[a - 1] * (n - a + 1);
    mpz_divexact_ui(row[a].get_mpz_t(), row[a].get_mpz_t(), a);
  }
  return row;
}

// next := P · x(1 + x + ... + x^(width - 1)): the prefix sums of P in place, then each new
// coefficient the difference of two of them. Fixed-width limbs: nothing is allocated per step.
// REQUIRES: both hold P's total (which bounds its prefix sums); next has room for width more.
void multiplyByShiftedDie(LimbPolynomial& p, size_t width, LimbPolynomial& next) {
  const auto limbs = static_cast<mp_size_t>(p.width());
  const size_t size = p.length();
  for (size_t i = 1; i < size; ++i) {
    mpn_add_n(p.coefficient(i), p.coefficient(i), p.coefficient(i - 1), limbs);
  }
  next.resize(size + width);
  mpn_zero(next.coefficient(0), limbs);
  for (size_t j = 1; j < size + width; ++j) {
    const mp_limb_t* upTo = p.coefficient(std::min(j - 1, size - 1));
    if (j <= width) {
      mpn_copyi(next.coefficient(j), upTo, limbs);
    } else {
      mpn_sub_n(next.coefficient(j), upTo, p.coefficient(j - 1 - width), limbs);
    }
  }
}

// Coefficient 0 := value. REQUIRES: value >= 0 fits the width.
void setFirst(LimbPolynomial& poly, const Count& value) {
  mp_limb_t* first = poly.coefficient(0);
  const size_t used = mpz_size(value.get_mpz_t());
  mpn_zero(first, static_cast<mp_size_t>(poly.width()));
  if (used > 0) mpn_copyi(first, mpz_limbs_read(value.get_mpz_t()), static_cast<mp_size_t>(used));
}

}  // namespace

std::vector<Count> keepHighestCounts(int64_t dice, int64_t faces, int64_t kept) {
  const auto n = static_cast<unsigned long>(dice);
  const auto f = static_cast<unsigned long>(faces);
  const auto k = static_cast<unsigned long>(kept);
  const unsigned long below = n - k;  // the dice that are never kept
  std::vector<Count> counts(k * (f - 1) + 1);
  const std::vector<Count> choose = binomials(n, k - 1);
  std::vector<Count> weights(k);  // weights[a]: C(n, a) times the ways of the others at v or below
  // The Horner polynomials, in limbs that hold every outcome of the dice.
  const size_t width = totalLimbs({DiceGroup{static_cast<int>(faces), static_cast<int>(dice)}});
  LimbPolynomial p(counts.size(), width);
  LimbPolynomial next(counts.size(), width);
  Count lowerPower;  // (v - 1)^(below + 1)
  Count sum;         // S(m) = sum over i <= below of C(m, i) (v - 1)^i, for m = n - a
  Count binomial;    // C(m, below)
  Count term;
  for (unsigned long v = 1; v <= f; ++v) {
    // S(below + 1) = v^(below + 1) - (v - 1)^(below + 1); S(m + 1) = v S(m) - C(m, below) (v -
    // 1)^(below + 1).
    mpz_ui_pow_ui(sum.get_mpz_t(), v, below + 1);
    mpz_ui_pow_ui(lowerPower.get_mpz_t(), v - 1, below + 1);
    sum -= lowerPower;
    binomial = below + 1;
    for (unsigned long m = below + 1;; ++m) {
      const unsigned long a = n - m;
      weights[a] = choose[a] * sum;
      if (a == 0) break;
      term = binomial * lowerPower;
      sum *= v;
      sum -= term;
      binomial *= m + 1;
      mpz_divexact_ui(binomial.get_mpz_t(), binomial.get_mpz_t(), m + 1 - below);
    }
    // The kept sum is k·v plus the dice above v, each 1 .. f - v above it: Horner over a.
    const size_t offset = k * (v - 1);
    if (v == f) {
      counts[offset] += weights[0];
      continue;
    }
    p.resize(1);
    setFirst(p, weights[k - 1]);
    for (unsigned long a = k - 1; a-- > 0;) {
      multiplyByShiftedDie(p, f - v, next);
      setFirst(next, weights[a]);  // its coefficient 0 was 0
      std::swap(p, next);
    }
    const std::vector<Count> above = p.toCounts();
    for (size_t i = 0; i < above.size(); ++i) counts[offset + i] += above[i];
  }
  return counts;
}

std::vector<Count> keepLowestCounts(int64_t dice, int64_t faces, int64_t kept) {
  std::vector<Count> counts = keepHighestCounts(dice, faces, kept);
  std::reverse(counts.begin(), counts.end());
  return counts;
}

}  // namespace dados::grafico
