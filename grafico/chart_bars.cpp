#include "grafico/chart_bars.h"

#include <algorithm>

namespace dados::grafico {
namespace {

// The totals from index `from` to index `to` (both included) as one bar.
Bar makeBar(const Distribution& distribution, const std::vector<Count>& atLeast, BarKind kind,
            size_t from, size_t to, bool cumulative) {
  Count ways = 0;
  if (cumulative) {
    ways = atLeast[from];
  } else {
    for (size_t k = from; k <= to; ++k) ways += distribution.ways[k];
  }
  return Bar{kind, distribution.lowest + static_cast<int64_t>(from),
             distribution.lowest + static_cast<int64_t>(to), ways};
}

}  // namespace

Tails smallTails(const Distribution& distribution) {
  const size_t size = distribution.ways.size();
  Tails tails{0, 0};
  Count sum = 0;
  while (tails.low < size) {
    sum += distribution.ways[tails.low];
    if (sum * kTailDivisor >= distribution.outcomes) break;
    ++tails.low;
  }
  sum = 0;
  while (tails.high < size - tails.low) {
    sum += distribution.ways[size - 1 - tails.high];
    if (sum * kTailDivisor >= distribution.outcomes) break;
    ++tails.high;
  }
  return tails;
}

std::vector<Bar> chartBars(const Distribution& distribution, int maxBars, bool atLeast) {
  const size_t room = static_cast<size_t>(std::max(maxBars, kFewestBars));
  const size_t size = distribution.ways.size();
  const std::vector<Count> cumulative = atLeast ? waysAtLeast(distribution) : std::vector<Count>{};
  std::vector<Bar> bars;
  if (size <= room) {
    for (size_t k = 0; k < size; ++k) {
      bars.push_back(makeBar(distribution, cumulative, BarKind::kTotal, k, k, atLeast));
    }
    return bars;
  }
  Tails tails = smallTails(distribution);
  const size_t tailBars = (tails.low > 0 ? 1 : 0) + (tails.high > 0 ? 1 : 0);
  const size_t middle = size - tails.low - tails.high;
  const size_t groupRoom = room - tailBars;
  size_t length = (middle + groupRoom - 1) / groupRoom;
  size_t groups = (middle + length - 1) / length;
  // Rolls are symmetric: when another count of groups (as many or more that fit, else one
  // fewer if that leaves enough) splits the lengthening evenly between the tails, the chart is
  // symmetric too.
  const auto even = [&](size_t g, size_t l) {
    const size_t span = g * l;
    return (span - middle) % 2 == 0 && (span - middle) / 2 <= std::min(tails.low, tails.high);
  };
  std::vector<size_t> counts;
  for (size_t g = groups; g <= groupRoom; ++g) counts.push_back(g);
  if (groups > kFewestGroupsForSymmetry) counts.push_back(groups - 1);
  bool found = false;
  for (const size_t g : counts) {
    const size_t shortest = (middle + g - 1) / g;
    for (size_t l = shortest; l <= shortest + 1 && !found; ++l) {
      if (even(g, l)) {
        groups = g;
        length = l;
        found = true;
      }
    }
    if (found) break;
  }
  // Lengthen the middle to whole groups, half into each tail, the rest into the other one.
  size_t extra = groups * length - middle;
  const size_t fromLow = std::min(tails.low, extra / 2);
  tails.low -= fromLow;
  extra -= fromLow;
  const size_t fromHigh = std::min(tails.high, extra);
  tails.high -= fromHigh;
  extra -= fromHigh;
  const size_t moreFromLow = std::min(tails.low, extra);
  tails.low -= moreFromLow;

  if (tails.low > 0) {
    bars.push_back(makeBar(distribution, cumulative, BarKind::kLowTail, 0, tails.low - 1, atLeast));
  }
  const size_t end = size - tails.high;  // one past the last grouped total
  for (size_t from = tails.low; from < end; from += length) {
    const size_t to = std::min(from + length, end) - 1;
    const BarKind kind = from == to ? BarKind::kTotal : BarKind::kGroup;
    bars.push_back(makeBar(distribution, cumulative, kind, from, to, atLeast));
  }
  if (tails.high > 0) {
    bars.push_back(makeBar(distribution, cumulative, BarKind::kHighTail, end, size - 1, atLeast));
  }
  return bars;
}

}  // namespace dados::grafico
