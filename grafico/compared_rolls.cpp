/*
 * Puts several distributions on one range of totals so that they can be compared index by index,
 * and merges them into one mixture. onCommonTotals finds the range and widens each roll to it;
 * mixture relies on that, adding up the ways at equal indices. Counts stay exact integers
 * throughout, and chances become exact fractions that are turned into text at the very end.
 */
#include "grafico/compared_rolls.h"

#include <algorithm>

namespace dados::grafico {
namespace {

int64_t lastTotal(const Distribution& distribution) {
  return distribution.lowest + static_cast<int64_t>(distribution.ways.size()) - 1;
}

// The constructor keeps 2/4 as given; canonicalize reduces it to 1/2, the form GMP's rational
// arithmetic expects. `outcomes` must not be zero.
mpq_class fractionOf(const Count& ways, const Count& outcomes) {
  mpq_class chance(ways, outcomes);
  chance.canonicalize();
  return chance;
}

}  // namespace

Distribution widened(const Distribution& distribution, int64_t lowest, size_t size) {
  Distribution wide{lowest, std::vector<Count>(size, 0), distribution.outcomes, distribution.below,
                    distribution.above};
  // With `lowest` above the distribution's own, the difference would be negative and wrap to a
  // huge offset. For d2+1 on totals 1 to 3 it is 2 - 1 = 1, giving ways 0, 1, 1.
  const auto offset = static_cast<size_t>(distribution.lowest - lowest);
  std::copy(distribution.ways.begin(), distribution.ways.end(), wide.ways.begin() + offset);
  return wide;
}

std::vector<Distribution> onCommonTotals(const std::vector<ShownRoll>& rolls) {
  int64_t lowest = rolls.front().distribution.lowest;
  int64_t highest = lastTotal(rolls.front().distribution);
  for (const ShownRoll& roll : rolls) {
    lowest = std::min(lowest, roll.distribution.lowest);
    highest = std::max(highest, lastTotal(roll.distribution));
  }
  std::vector<Distribution> distributions;
  for (const ShownRoll& roll : rolls) {
    distributions.push_back(
        widened(roll.distribution, lowest, static_cast<size_t>(highest - lowest + 1)));
  }
  return distributions;
}

Distribution mixture(const std::vector<Distribution>& distributions) {
  // Each roll weighs the product of the others' outcomes, so that every roll counts the same.
  Count all = 1;
  for (const Distribution& d : distributions) all *= d.outcomes;
  const Distribution& first = distributions.front();
  Distribution mixed{first.lowest, std::vector<Count>(first.ways.size(), 0), 0, 0, 0};
  Count weight;
  for (const Distribution& d : distributions) {
    // Exact division is allowed because `all` has d.outcomes as a factor. For d2 and d2+1, `all`
    // is 4 and each weight 2, so the mixed ways are 2, 4, 2.
    mpz_divexact(weight.get_mpz_t(), all.get_mpz_t(), d.outcomes.get_mpz_t());
    for (size_t k = 0; k < d.ways.size(); ++k) mixed.ways[k] += d.ways[k] * weight;
    mixed.below += d.below * weight;
    mixed.above += d.above * weight;
  }
  // Each roll's outcomes times its weight make `all`, so the rolls together have `all` times their
  // number: 4 * 2 = 8 in that example.
  mixed.outcomes = all * static_cast<unsigned long>(distributions.size());
  return mixed;
}

ComparisonChances chancesOf(const Comparison& comparison) {
  return {fractionOf(comparison.higher, comparison.outcomes),
          fractionOf(comparison.equal, comparison.outcomes),
          fractionOf(comparison.lower, comparison.outcomes),
          fractionOf(comparison.undecided, comparison.outcomes)};
}

std::vector<std::string> comparisonItems(
    std::string_view first, std::string_view second, const ComparisonChances& chances,
    std::string (*chanceText)(const mpq_class& chance, int decimals), int decimals) {
  std::vector<std::string> items{std::string(first) + " frente a " + std::string(second) +
                                     ": mayor " + chanceText(chances.higher, decimals),
                                 "igual " + chanceText(chances.equal, decimals),
                                 "menor " + chanceText(chances.lower, decimals)};
  if (sgn(chances.undecided) != 0) {
    items.push_back("sin decidir " + chanceText(chances.undecided, decimals));
  }
  return items;
}

}  // namespace dados::grafico
