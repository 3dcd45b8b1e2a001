// The exact distribution of a roll's totals, and what sums it up: mean, spread and points.
//
// The counts come from the counting library (every outcome counted exactly, as big integers).
// The mean and the variance are exact rationals summed over the dice (a die of f faces adds
// (f + 1) / 2, or -(f + 1) / 2 when subtracted, and (f² - 1) / 12); the median and the 5% and 95%
// points are the smallest totals whose chance of that total or less reaches one half, 5% and 95%.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <vector>

#include "counting/count.h"
#include "grafico/roll.h"

namespace dados::grafico {

struct Distribution {
  int64_t lowest;           // the smallest total
  std::vector<Count> ways;  // ways[k]: the outcomes whose total is lowest + k
  Count outcomes;           // all outcomes, the sum of `ways`
};

// REQUIRES: rollLimitError(roll) is nullopt. A failing allocation throws std::bad_alloc.
Distribution distributionOf(const Roll& roll);

// Chances are shown as percentages of the outcomes.
inline constexpr int kPercentScale = 100;

// ways / outcomes × 100, exact and reduced. REQUIRES: outcomes > 0.
mpq_class percentOf(const Count& ways, const Count& outcomes);

// atLeast[k]: the outcomes whose total is lowest + k or more.
std::vector<Count> waysAtLeast(const Distribution& distribution);

// atMost[k]: the outcomes whose total is lowest + k or less.
std::vector<Count> waysAtMost(const Distribution& distribution);

// What a chart shows of each total: its chance, or the chance of that total or more (--mas), or
// of that total or less (--menos).
enum class ChanceView { kEach, kAtLeast, kAtMost };

// The outcomes a view counts for each total: ways, waysAtLeast or waysAtMost.
std::vector<Count> waysInView(const Distribution& distribution, ChanceView view);

struct RollSummary {
  mpq_class mean;
  mpq_class variance;
  int64_t minimum;
  int64_t maximum;
  int64_t median;
  int64_t percentile5;
  int64_t percentile95;
};

// REQUIRES: `distribution` is distributionOf(roll).
RollSummary summarize(const Roll& roll, const Distribution& distribution);

// The square root of `variance`, within 2^-kRootBits of it relative. REQUIRES: variance >= 0.
inline constexpr unsigned long kRootBits = 160;
mpq_class standardDeviation(const mpq_class& variance);

}  // namespace dados::grafico
