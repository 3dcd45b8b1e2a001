// Several rolls shown together, to compare them: each with its title, counts and summary, all
// laid on one range of totals, and what the first makes of each of the others.
//
// The bars of a chart of several rolls are those of their mixture (one of the rolls picked at
// random, each as likely), so that groups and folded tails cover the same totals for all of them
// and a tail is small for every roll together.
#pragma once

#include <gmpxx.h>

#include <string>
#include <string_view>
#include <vector>

#include "grafico/distribution.h"
#include "grafico/roll_comparison.h"

namespace dados::grafico {

struct ShownRoll {
  std::string title;
  Distribution distribution;
  RollSummary summary;
};

// The distribution with its ways from `lowest` on, `size` of them, zeros where it has none.
// REQUIRES: that range holds every total of `distribution`.
Distribution widened(const Distribution& distribution, int64_t lowest, size_t size);

// The rolls' distributions widened to one range: from the lowest total of all to the highest.
std::vector<Distribution> onCommonTotals(const std::vector<ShownRoll>& rolls);

// The mixture of distributions on one range (see above). REQUIRES: `distributions` not empty,
// all on the same range.
Distribution mixture(const std::vector<Distribution>& distributions);

// The chances of a comparison, as fractions of 1.
struct ComparisonChances {
  mpq_class higher;
  mpq_class equal;
  mpq_class lower;
  mpq_class undecided;
};
ComparisonChances chancesOf(const Comparison& comparison);

// "3d6 frente a 2d10: mayor 42.4%", "igual 7.6%", "menor 50.0%", and "sin decidir …" when some
// pairs are undecided; `chanceText` writes each chance (a fraction of 1).
std::vector<std::string> comparisonItems(
    std::string_view first, std::string_view second, const ComparisonChances& chances,
    std::string (*chanceText)(const mpq_class& chance, int decimals), int decimals);

}  // namespace dados::grafico
