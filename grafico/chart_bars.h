// Which bars a chart of a distribution has: one per total when they fit, else the totals cut into
// groups of one length, as many as fit, the tails that hold less than 0.01% folded into one bar
// each where that helps.
//
// The groups are the shortest that fit. When no layout of those lets every group have that
// length, an end group is shorter (never a middle one: the bars are highest there, and one of
// another length would draw a peak or a notch that the roll does not have); in the chart of each
// total, where a shorter group is a lower bar, groups all of one length are taken instead when
// they are at most half as long again and make kFewestBars at least. The chart of each total of a
// symmetric distribution is symmetric: its folded tails and shorter end groups are mirrored. Of the
// layouts left, the one with the most groups and then the least folded is taken.
//
// A bar's count depends on the view: the outcomes of its totals (kEach), of its first total or
// more (kAtLeast), of its last total or less (kAtMost); shownTotal names the total whose chance
// it is. The cumulative views are not mirrored: their shorter group is the last bar (kAtLeast)
// or the first (kAtMost), so that the totals they show are at even steps.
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
// In the chart of each total, groups all of one length are taken when they are at most this
// much longer (kEqualLengthFactor / kEqualLengthDivisor) than the shortest that fit.
inline constexpr size_t kEqualLengthFactor = 3;
inline constexpr size_t kEqualLengthDivisor = 2;

enum class BarKind { kTotal, kGroup, kLowTail, kHighTail };

struct Bar {
  BarKind kind;
  int64_t first;  // its lowest total
  int64_t last;   // its highest total
  Count ways;     // what the view counts for it
};

// How many totals at each end hold less than 1 / kTailDivisor of the outcomes together.
struct Tails {
  size_t low;
  size_t high;
};
Tails smallTails(const Distribution& distribution);

// The bars, lowest totals first; at most max(maxBars, kFewestBars) of them.
std::vector<Bar> chartBars(const Distribution& distribution, int maxBars, ChanceView view);

// The total whose chance a cumulative view shows in `bar`: its first total or more, or its last
// total or less. REQUIRES: view is not kEach.
int64_t shownTotal(const Bar& bar, ChanceView view);

}  // namespace dados::grafico
