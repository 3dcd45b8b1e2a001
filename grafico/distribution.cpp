#include "grafico/distribution.h"

#include <map>

#include "counting/dice_polynomial.h"

namespace dados::grafico {
namespace {

constexpr int kHalf = 50;
constexpr int kLowPoint = 5;
constexpr int kHighPoint = 95;

// The smallest total whose chance of that total or less is at least percent / 100.
int64_t pointAt(const Distribution& distribution, int percent) {
  const Count needed = distribution.outcomes * percent;
  Count below = 0;
  for (size_t k = 0; k < distribution.ways.size(); ++k) {
    below += distribution.ways[k];
    if (below * kPercentScale >= needed) return distribution.lowest + static_cast<int64_t>(k);
  }
  return distribution.lowest + static_cast<int64_t>(distribution.ways.size()) - 1;
}

}  // namespace

Distribution distributionOf(const Roll& roll) {
  // Only the number of faces shapes the counts; signs only move them.
  std::map<int64_t, int64_t> diceByFaces;
  for (const DiceTerm& term : roll.terms) diceByFaces[term.faces] += term.count;
  std::vector<DiceGroup> groups;
  for (const auto& [faces, dice] : diceByFaces) {
    groups.push_back(DiceGroup{static_cast<int>(faces), static_cast<int>(dice)});
  }
  Distribution distribution{lowestTotal(roll), countDiceGroups(groups), 0};
  for (const Count& ways : distribution.ways) distribution.outcomes += ways;
  return distribution;
}

mpq_class percentOf(const Count& ways, const Count& outcomes) {
  mpq_class percent(ways * kPercentScale, outcomes);
  percent.canonicalize();
  return percent;
}

std::vector<Count> waysAtLeast(const Distribution& distribution) {
  std::vector<Count> atLeast(distribution.ways.size());
  Count sum = 0;
  for (size_t k = atLeast.size(); k-- > 0;) {
    sum += distribution.ways[k];
    atLeast[k] = sum;
  }
  return atLeast;
}

std::vector<Count> waysAtMost(const Distribution& distribution) {
  std::vector<Count> atMost(distribution.ways.size());
  Count sum = 0;
  for (size_t k = 0; k < atMost.size(); ++k) {
    sum += distribution.ways[k];
    atMost[k] = sum;
  }
  return atMost;
}

std::vector<Count> waysInView(const Distribution& distribution, ChanceView view) {
  switch (view) {
    case ChanceView::kEach:
      return distribution.ways;
    case ChanceView::kAtLeast:
      return waysAtLeast(distribution);
    case ChanceView::kAtMost:
      return waysAtMost(distribution);
  }
  return distribution.ways;
}

RollSummary summarize(const Roll& roll, const Distribution& distribution) {
  constexpr int kMeanDivisor = 2;
  constexpr int kVarianceDivisor = 12;
  mpq_class mean = roll.constant;
  mpq_class variance = 0;
  for (const DiceTerm& term : roll.terms) {
    const mpz_class count = static_cast<long>(term.count);
    const mpz_class faces = static_cast<long>(term.faces);
    const mpq_class dieMean(faces + 1, kMeanDivisor);
    mean += term.subtracted ? mpq_class(-count * dieMean) : mpq_class(count * dieMean);
    variance += mpq_class(count * (faces * faces - 1), kVarianceDivisor);
  }
  mean.canonicalize();
  variance.canonicalize();
  const int64_t last = distribution.lowest + static_cast<int64_t>(distribution.ways.size()) - 1;
  return RollSummary{mean,
                     variance,
                     distribution.lowest,
                     last,
                     pointAt(distribution, kHalf),
                     pointAt(distribution, kLowPoint),
                     pointAt(distribution, kHighPoint)};
}

mpq_class standardDeviation(const mpq_class& variance) {
  // sqrt(p / q) = sqrt(p · q · 4^k) / (q · 2^k), the root taken in whole numbers.
  mpz_class scaled = variance.get_num() * variance.get_den();
  scaled <<= 2 * kRootBits;
  mpz_class root;
  mpz_sqrt(root.get_mpz_t(), scaled.get_mpz_t());
  mpz_class denominator = variance.get_den();
  denominator <<= kRootBits;
  mpq_class result(root, denominator);
  result.canonicalize();
  return result;
}

}  // namespace dados::grafico
