#include "grafico/keep_drop.h"

#include <algorithm>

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

// P := P · x(1 + x + ... + x^(width - 1)), into `next`, by a running sum of `width` coefficients.
void multiplyByShiftedDie(const std::vector<Count>& p, size_t width, std::vector<Count>& next) {
  const size_t length = p.size() + width;
  next.resize(length);
  Count window = 0;
  for (size_t k = 0; k < length; ++k) {
    next[k] = window;
    if (k < p.size()) window += p[k];
    if (k >= width && k - width < p.size()) window -= p[k - width];
  }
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
  std::vector<Count> p;
  std::vector<Count> next;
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
    const size_t width = f - v;
    p.assign(1, weights[k - 1]);
    for (unsigned long a = k - 1; a-- > 0;) {
      multiplyByShiftedDie(p, width, next);
      next[0] += weights[a];
      p.swap(next);
    }
    for (size_t i = 0; i < p.size(); ++i) counts[offset + i] += p[i];
  }
  return counts;
}

std::vector<Count> keepLowestCounts(int64_t dice, int64_t faces, int64_t kept) {
  std::vector<Count> counts = keepHighestCounts(dice, faces, kept);
  std::reverse(counts.begin(), counts.end());
  return counts;
}

}  // namespace dados::grafico
