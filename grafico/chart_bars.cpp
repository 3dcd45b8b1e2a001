#include "grafico/chart_bars.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace dados::grafico {
namespace {

// The totals lowest first: a folded tail, a shorter group, `groups` groups of `length`, a
// shorter group, a folded tail; any of them but the groups may be empty.
struct Layout {
  size_t lowTail;
  size_t lowPart;
  size_t length;
  size_t groups;
  size_t highPart;
  size_t highTail;
};

size_t barsOf(const Layout& layout) {
  return layout.groups + (layout.lowTail > 0 ? 1 : 0) + (layout.lowPart > 0 ? 1 : 0) +
         (layout.highPart > 0 ? 1 : 0) + (layout.highTail > 0 ? 1 : 0);
}

size_t partsOf(const Layout& layout) {
  return (layout.lowPart > 0 ? 1 : 0) + (layout.highPart > 0 ? 1 : 0);
}

// Groups all of one length first, then more of them, then less folded.
bool better(const Layout& a, const Layout& b) {
  if (partsOf(a) != partsOf(b)) return partsOf(a) < partsOf(b);
  if (a.groups != b.groups) return a.groups > b.groups;
  return a.lowTail + a.highTail < b.lowTail + b.highTail;
}

void keepBetter(std::optional<Layout>& best, const Layout& layout, size_t room) {
  if (barsOf(layout) <= room && (!best || better(layout, *best))) best = layout;
}

bool isSymmetric(const Distribution& distribution) {
  const std::vector<Count>& ways = distribution.ways;
  for (size_t k = 0; k < ways.size() / 2; ++k) {
    if (ways[k] != ways[ways.size() - 1 - k]) return false;
  }
  return true;
}

// The best mirrored layout with groups of `length` in `room` bars, if there is one: for each
// choice of folded tails and shorter end groups, the most groups that leave an even remainder the
// tails and end groups can take, the end groups as long as they may be.
std::optional<Layout> mirroredLayout(size_t size, size_t tail, size_t length, size_t room) {
  std::optional<Layout> best;
  for (const size_t folds : {0, 1}) {
    for (const size_t parts : {0, 1}) {
      if ((folds > 0 && tail == 0) || (parts > 0 && length == 1)) continue;
      if (room < 2 * (folds + parts) + 1) continue;
      const size_t fewest = 2 * (folds + parts);
      const size_t most = 2 * (folds * tail + parts * (length - 1));
      if (size < fewest + length) continue;
      for (size_t groups = std::min(room - fewest, (size - fewest) / length); groups > 0;
           --groups) {
        const size_t rest = size - groups * length;  // grows by `length` each step
        if (rest > most) break;
        if (rest % 2 != 0) {
          if (length % 2 == 0) break;
          continue;
        }
        const size_t half = rest / 2;
        const size_t part = parts > 0 ? std::min(length - 1, half - folds) : 0;
        const size_t fold = half - part;
        keepBetter(best, {fold, part, length, groups, part, fold}, room);
        break;
      }
    }
  }
  return best;
}

// Where a layout whose tails are folded apart puts its shorter group.
enum class PartEnd { kLow, kHigh, kLighter };

// Which end a cumulative view wants the shorter group at, so that the totals it shows, the
// first of each bar or the last, are at even steps; a chart of each total wants it where the
// bars are lower.
PartEnd partEndFor(ChanceView view) {
  switch (view) {
    case ChanceView::kAtLeast:
      return PartEnd::kHigh;
    case ChanceView::kAtMost:
      return PartEnd::kLow;
    case ChanceView::kEach:
      return PartEnd::kLighter;
  }
  return PartEnd::kLighter;
}

// `folded` totals split between the ends, as evenly as their small tails allow.
// REQUIRES: lowFolds <= folded <= tails.low * lowFolds + tails.high * highFolds, and folded >=
// lowFolds + highFolds.
std::pair<size_t, size_t> splitFolds(size_t folded, size_t lowFolds, size_t highFolds,
                                     const Tails& tails) {
  if (lowFolds == 0) return {0, folded};
  if (highFolds == 0) return {folded, 0};
  size_t low = std::min(tails.low, folded / 2);
  if (folded - low > tails.high) low = folded - tails.high;
  return {low, folded - low};
}

// The best layout with groups of `length` in `room` bars, its tails folded apart; the shorter
// group at `partEnd`, or with kLighter at the end whose total next to it has fewer outcomes.
// For each choice of folded tails and a shorter group: the most groups whose remainder those can
// take, the shorter group as long as it may be, the folds as even as they may be.
std::optional<Layout> lopsidedLayout(const Distribution& distribution, const Tails& tails,
                                     size_t length, size_t room, PartEnd partEnd) {
  const size_t size = distribution.ways.size();
  std::optional<Layout> best;
  for (const size_t lowFolds : {0, 1}) {
    for (const size_t highFolds : {0, 1}) {
      for (const size_t parts : {0, 1}) {
        if ((lowFolds > 0 && tails.low == 0) || (highFolds > 0 && tails.high == 0) ||
            (parts > 0 && length == 1)) {
          continue;
        }
        const size_t fewest = lowFolds + highFolds + parts;
        const size_t most = lowFolds * tails.low + highFolds * tails.high + parts * (length - 1);
        if (room < fewest + 1 || size < fewest + length) continue;
        const size_t groups = std::min(room - fewest, (size - fewest) / length);
        const size_t rest = size - groups * length;
        if (rest > most) continue;  // fewer groups leave even more
        const size_t part = parts > 0 ? std::min(length - 1, rest - lowFolds - highFolds) : 0;
        const auto [low, high] = splitFolds(rest - part, lowFolds, highFolds, tails);
        const bool partLow =
            part > 0 && (partEnd == PartEnd::kLighter
                             ? distribution.ways[low] < distribution.ways[size - 1 - high]
                             : partEnd == PartEnd::kLow);
        keepBetter(best, {low, partLow ? part : 0, length, groups, partLow ? 0 : part, high}, room);
      }
    }
  }
  return best;
}

// A chart of each total of a symmetric distribution is mirrored; the cumulative views are not
// symmetric, and take the layout that shows their totals at even steps.
Layout layoutOf(const Distribution& distribution, size_t room, ChanceView view) {
  const size_t size = distribution.ways.size();
  if (size <= room) return {0, 0, 1, size, 0, 0};
  const Tails tails = smallTails(distribution);
  const bool mirrored = view == ChanceView::kEach && isSymmetric(distribution);
  const auto layoutWith = [&](size_t length) {
    return mirrored ? mirroredLayout(size, std::min(tails.low, tails.high), length, room)
                    : lopsidedLayout(distribution, tails, length, room, partEndFor(view));
  };
  // Shorter groups than this leave more than room + 2 bars in the middle.
  const size_t middle = size - tails.low - tails.high;
  size_t length = std::max<size_t>(1, middle / (room + 2));
  std::optional<Layout> shortest;
  for (; !shortest; ++length) shortest = layoutWith(length);
  // A cumulative bar shows one total, whatever its group's length; a shorter group in the chart
  // of each total is a lower bar, a slope the roll may not have (a flat die): groups all of one
  // length are worth longer ones, as long as they are not too few to show a shape.
  if (view != ChanceView::kEach || partsOf(*shortest) == 0) return *shortest;
  for (; length * kEqualLengthDivisor <= shortest->length * kEqualLengthFactor; ++length) {
    const std::optional<Layout> equal = layoutWith(length);
    if (equal && partsOf(*equal) == 0 && barsOf(*equal) >= kFewestBars) return *equal;
  }
  return *shortest;
}

// The totals from index `from` to index `to` (both included) as one bar.
Bar makeBar(const Distribution& distribution, const std::vector<Count>& counts, ChanceView view,
            BarKind kind, size_t from, size_t to) {
  Count ways = 0;
  switch (view) {
    case ChanceView::kEach:
      for (size_t k = from; k <= to; ++k) ways += counts[k];
      break;
    case ChanceView::kAtLeast:
      ways = counts[from];
      break;
    case ChanceView::kAtMost:
      ways = counts[to];
      break;
  }
  if (kind == BarKind::kGroup && from == to) kind = BarKind::kTotal;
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

std::vector<Bar> chartBars(const Distribution& distribution, int maxBars, ChanceView view) {
  const size_t room = static_cast<size_t>(std::max(maxBars, kFewestBars));
  const Layout layout = layoutOf(distribution, room, view);
  const std::vector<Count> counts = waysInView(distribution, view);
  std::vector<Bar> bars;
  size_t from = 0;
  const auto add = [&](BarKind kind, size_t count) {
    if (count == 0) return;
    bars.push_back(makeBar(distribution, counts, view, kind, from, from + count - 1));
    from += count;
  };
  add(BarKind::kLowTail, layout.lowTail);
  add(BarKind::kGroup, layout.lowPart);
  for (size_t group = 0; group < layout.groups; ++group) add(BarKind::kGroup, layout.length);
  add(BarKind::kGroup, layout.highPart);
  add(BarKind::kHighTail, layout.highTail);
  return bars;
}

int64_t shownTotal(const Bar& bar, ChanceView view) {
  return view == ChanceView::kAtMost ? bar.last : bar.first;
}

}  // namespace dados::grafico
