// Which bars a chart of a distribution has: one per total when they fit, else the tails that
// hold less than 0.01% folded into one bar each and the totals between them grouped into runs of
// equal length, as many as fit.
//
// A bar's value is a count of outcomes: those of its totals, or with `atLeast` those of its first
// total or more. Groups have one length; to keep it, they eat into the folded tails (a tail that
// is eaten up has no bar), and only when there is no tail left does the last group end short.
// When another count of groups (as many or more, else one fewer if kFewestGroupsForSymmetry are
// left) lets both tails give the same number of totals, that layout is taken, so that a
// symmetric roll has a symmetric chart.
#pragma once

#include <cstdint>
#include <vector>

#include "counting/count.h"
#include "grafico/distribution.h"

namespace dados::grafico {

// A folded tail holds less than 1 / kTailDivisor of the outcomes.
inline constexpr int kTailDivisor = 10000;
// A chart has room for at least this many bars, whatever it is given.
inline constexpr int kFewestBars = 3;
// A chart gives up one group for symmetry only when at least this many are left.
inline constexpr size_t kFewestGroupsForSymmetry = 5;

enum class BarKind { kTotal, kGroup, kLowTail, kHighTail };

struct Bar {
  BarKind kind;
  int64_t first;  // its lowest total
  int64_t last;   // its highest total
  Count ways;
};

// How many totals at each end hold less than 1 / kTailDivisor of the outcomes together.
struct Tails {
  size_t low;
  size_t high;
};
Tails smallTails(const Distribution& distribution);

// The bars, lowest totals first; at most max(maxBars, kFewestBars) of them.
std::vector<Bar> chartBars(const Distribution& distribution, int maxBars, bool atLeast);

}  // namespace dados::grafico
