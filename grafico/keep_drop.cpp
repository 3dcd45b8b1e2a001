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

// weights[a], a < kept: C(n, a) times the ways of the other n - a dice at v or below with at
// least kept - a of them at v, the sum over i <= n - kept of C(n - a, i) (v - 1)^i.
void lowestKeptWeights(unsigned long v, unsigned long n, unsigned long k,
                       const std::vector<Count>& choose, std::vector<Count>& weights) {
  const unsigned long below = n - k;  // the dice that are never kept
  // S(below + 1) = v^(below + 1) - (v - 1)^(below + 1);
  // S(m + 1) = v S(m) - C(m, below) (v - 1)^(below + 1).
  Count sum;
  Count lowerPower;
  mpz_ui_pow_ui(sum.get_mpz_t(), v, below + 1);
  mpz_ui_pow_ui(lowerPower.get_mpz_t(), v - 1, below + 1);
  sum -= lowerPower;
  Count binomial = below + 1;  // C(m, below)
  Count term;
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
}

// Value by value: for each v a Horner polynomial over a on fixed-width limbs.
std::vector<Count> byLowestKeptValue(unsigned long n, unsigned long f, unsigned long k) {
  std::vector<Count> counts(k * (f - 1) + 1);
  const std::vector<Count> choose = binomials(n, k - 1);
  std::vector<Count> weights(k);
  // The Horner polynomials, in limbs that hold every outcome of the dice.
  const size_t width = totalLimbs({DiceGroup{static_cast<int>(f), static_cast<int>(n)}});
  LimbPolynomial p(counts.size(), width);
  LimbPolynomial next(counts.size(), width);
  for (unsigned long v = 1; v <= f; ++v) {
    lowestKeptWeights(v, n, k, choose, weights);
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

// Every value at once. With y = x / (1 - x), a dice above v are (y (1 - x^m))^a, m = f - v, so
// the counts are the sum over a of y^a G_a, G_a = sum over v of weights(v, a) x^(k(v - 1))
// (1 - x^m)^a: a sparse polynomial of at most faces · (a + 1) terms. Horner over a multiplies by
// y with one running sum of the whole series, so the faces count only once. The series is kept
// up to the last kept sum only, which loses nothing: the counts are a polynomial of that degree.
std::vector<Count> byOneSeries(unsigned long n, unsigned long f, unsigned long k) {
  std::vector<Count> counts(k * (f - 1) + 1);
  const std::vector<Count> choose = binomials(n, k - 1);
  std::vector<std::vector<Count>> weights(f, std::vector<Count>(k));
  for (unsigned long v = 1; v <= f; ++v) lowestKeptWeights(v, n, k, choose, weights[v - 1]);
  std::vector<Count> row;  // C(a, i)
  Count carried;
  Count running;
  for (unsigned long a = k; a-- > 0;) {
    if (a + 1 < k) {  // counts := y · counts
      running = 0;
      for (Count& c : counts) {
        carried = c;
        c = running;
        running += carried;
      }
    }
    row = binomials(a, a);
    for (unsigned long v = 1; v <= f; ++v) {
      const Count& weight = weights[v - 1][a];
      const unsigned long m = f - v;
      if (m == 0 && a > 0) continue;  // (1 - x^0)^a is nothing
      for (unsigned long i = 0; i <= a; ++i) {
        mpz_ptr c = counts[k * (v - 1) + m * i].get_mpz_t();
        if (i % 2 == 0) {
          mpz_addmul(c, weight.get_mpz_t(), row[i].get_mpz_t());
        } else {
          mpz_submul(c, weight.get_mpz_t(), row[i].get_mpz_t());
        }
      }
    }
  }
  return counts;
}

}  // namespace

KeepMethod keepMethodFor(int64_t faces) {
  // Both cost about kept² times a number of additions of limb-wide numbers: faces² / 2 value by
  // value, faces times a few (a product by a binomial, a share of the running sums) in one series.
  // Measured from 50 to 999 kept dice, the one series takes about 11 / faces of the time of the
  // other (400d6k200: 17 ms against 8.5; 100d20k50: 3.0 against 5.2; 1000d9k999: alike).
  constexpr int64_t kFewestFacesForOneSeries = 10;
  return faces >= kFewestFacesForOneSeries ? KeepMethod::kOneSeries
                                           : KeepMethod::kByLowestKeptValue;
}

std::vector<Count> keepHighestCounts(int64_t dice, int64_t faces, int64_t kept) {
  return keepHighestCounts(dice, faces, kept, keepMethodFor(faces));
}

std::vector<Count> keepHighestCounts(int64_t dice, int64_t faces, int64_t kept, KeepMethod method) {
  const auto n = static_cast<unsigned long>(dice);
  const auto f = static_cast<unsigned long>(faces);
  const auto k = static_cast<unsigned long>(kept);
  return method == KeepMethod::kOneSeries ? byOneSeries(n, f, k) : byLowestKeptValue(n, f, k);
}

std::vector<Count> keepLowestCounts(int64_t dice, int64_t faces, int64_t kept) {
  std::vector<Count> counts = keepHighestCounts(dice, faces, kept);
  std::reverse(counts.begin(), counts.end());
  return counts;
}

}  // namespace dados::grafico
