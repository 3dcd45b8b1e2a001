/*
 * Works out sums of exploding dice, where a highest face adds another roll, indexed by the
 * distance m from the lowest sum. Each die is multiplied in by two steps: a sliding sum for its
 * last roll, then a recurrence for the highest faces before it. explodingReach does this in
 * doubles to find how many sums are needed; explodingCounts does it in exact integers for a given
 * window.
 */
#include "grafico/exploding_die.h"

#include <algorithm>

namespace dados::grafico {
namespace {

// The first window explodingReach tries; it doubles from there.
constexpr size_t kFirstWindow = 64;
constexpr double kReachDivisor = 2 * kRestDivisor;
// The denominators of the last roll's mean and variance.
constexpr unsigned long kHalves = 2;
constexpr unsigned long kTwelfths = 12;

// Multiplies the chances of a sum by one exploding die of `faces` faces, within the window.
void addExplodingDie(std::vector<double>& chances, size_t faces) {
  const size_t width = faces - 1;
  // R = P · (1 + ... + x^(f-2)) / f, from the top down so that P is read before it is replaced.
  double window = 0;
  const size_t size = chances.size();
  for (size_t m = size; m-- > size - std::min(size, width);) window += chances[m];
  for (size_t m = size; m-- > 0;) {
    const double old = chances[m];
    chances[m] = window / static_cast<double>(faces);
    window -= old;
    if (m >= width) window += chances[m - width];
  }
  // S_m = R_m + S_(m-f) / f.
  for (size_t m = faces; m < size; ++m)
    chances[m] += chances[m - faces] / static_cast<double>(faces);
}

}  // namespace

size_t explodingReach(const std::vector<DiceGroup>& groups, size_t most) {
  for (size_t window = kFirstWindow;; window *= 2) {
    const size_t tried = std::min(window, most + 1);
    // Chances at m depend on no higher index, so a short window is right as far as it goes and a
    // retry just extends it. A result of most + 1 means that more than `most` sums are needed.
    std::vector<double> chances(tried, 0);
    chances[0] = 1;
    for (const DiceGroup& group : groups) {
      for (int die = 0; die < group.dice; ++die) {
        addExplodingDie(chances, static_cast<size_t>(group.faces));
      }
    }
    long double below = 0;
    for (size_t m = 0; m < tried; ++m) {
      below += chances[m];
      if ((1 - below) * kReachDivisor < 1) return m + 1;
    }
    if (tried > most) return most + 1;
  }
}

ExplodingCounts explodingCounts(const std::vector<DiceGroup>& groups, size_t window) {
  Count scale = 1;
  Count power;
  for (const DiceGroup& group : groups) {
    const auto faces = static_cast<unsigned long>(group.faces);
    // Reaching m takes at most m / faces divisions by `faces`, over all dice of the group
    // together, so this power keeps every count whole. One d6 with 13 sums starts from 6^2 = 36
    // and ends with 36 ways at m = 0, 6 at m = 6 and 1 at m = 12, out of 216.
    mpz_ui_pow_ui(power.get_mpz_t(), faces, (window - 1) / faces);
    scale *= power;
  }
  ExplodingCounts counts{std::vector<Count>(window, 0), scale};
  std::vector<Count>& ways = counts.ways;
  ways[0] = scale;
  Count sum;
  Count old;
  for (const DiceGroup& group : groups) {
    const auto faces = static_cast<size_t>(group.faces);
    const size_t width = faces - 1;
    for (int die = 0; die < group.dice; ++die) {
      counts.outcomes *= static_cast<unsigned long>(faces);
      sum = 0;
      for (size_t m = window; m-- > window - std::min(window, width);) sum += ways[m];
      for (size_t m = window; m-- > 0;) {
        mpz_swap(old.get_mpz_t(), ways[m].get_mpz_t());
        // Not divided by `faces`, as addExplodingDie does: `outcomes` carries that factor.
        ways[m] = sum;
        sum -= old;
        if (m >= width) sum += ways[m - width];
      }
      // Upwards, so that ways[m - faces] already includes its own repeats.
      for (size_t m = faces; m < window; ++m) {
        mpz_divexact_ui(old.get_mpz_t(), ways[m - faces].get_mpz_t(),
                        static_cast<unsigned long>(faces));
        ways[m] += old;
      }
    }
  }
  return counts;
}

mpq_class explodingMean(int64_t faces) {
  const mpz_class f = static_cast<long>(faces);
  // On average 1 / (f - 1) highest faces worth f each, then a last roll from 1 to f - 1 with mean
  // f / 2. For d6: 6/5 + 3 = 21/5.
  mpq_class mean = mpq_class(f, mpz_class(f - 1)) + mpq_class(f, kHalves);
  mean.canonicalize();
  return mean;
}

mpq_class explodingVariance(int64_t faces) {
  const mpz_class f = static_cast<long>(faces);
  // The number of highest faces has variance f / (f - 1)^2, times f^2 for their worth; the last
  // roll is independent of it and adds ((f - 1)^2 - 1) / 12.
  mpq_class variance = mpq_class(mpz_class(f * f * f), mpz_class((f - 1) * (f - 1))) +
                       mpq_class(mpz_class(f * (f - 2)), kTwelfths);
  variance.canonicalize();
  return variance;
}

}  // namespace dados::grafico
