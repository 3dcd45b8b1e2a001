#include "grafico/chart_bars.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "grafico/roll_notation.h"

namespace dados::grafico {
namespace {

Distribution handMade(int64_t lowest, std::vector<Count> ways) {
  Count outcomes = 0;
  for (const Count& w : ways) outcomes += w;
  return Distribution{lowest, std::move(ways), outcomes};
}

Distribution rolled(std::string_view text) { return distributionOf(*parseRoll(text).roll); }

int64_t highestOf(const Distribution& d) {
  return d.lowest + static_cast<int64_t>(d.ways.size()) - 1;
}

struct Expected {
  BarKind kind;
  int64_t first, last;
  Count ways;
  bool operator==(const Bar& bar) const {
    return kind == bar.kind && first == bar.first && last == bar.last && ways == bar.ways;
  }
};

void expectBars(const std::vector<Bar>& bars, const std::vector<Expected>& expected) {
  ASSERT_EQ(bars.size(), expected.size());
  for (size_t i = 0; i < bars.size(); ++i) {
    EXPECT_TRUE(expected[i] == bars[i]) << "bar " << i << ": " << bars[i].first << ".."
                                        << bars[i].last << " " << bars[i].ways.get_str();
  }
}

bool isTail(const Bar& bar) {
  return bar.kind == BarKind::kLowTail || bar.kind == BarKind::kHighTail;
}

int64_t lengthOf(const Bar& bar) { return bar.last - bar.first + 1; }

TEST(ChartBarsTest, OneBarPerTotalWhenTheyFitInEachView) {
  const Distribution d = handMade(-1, {1, 2, 1});
  expectBars(
      chartBars(d, 3, ChanceView::kEach),
      {{BarKind::kTotal, -1, -1, 1}, {BarKind::kTotal, 0, 0, 2}, {BarKind::kTotal, 1, 1, 1}});
  expectBars(
      chartBars(d, 3, ChanceView::kAtLeast),
      {{BarKind::kTotal, -1, -1, 4}, {BarKind::kTotal, 0, 0, 3}, {BarKind::kTotal, 1, 1, 1}});
  expectBars(
      chartBars(d, 3, ChanceView::kAtMost),
      {{BarKind::kTotal, -1, -1, 1}, {BarKind::kTotal, 0, 0, 3}, {BarKind::kTotal, 1, 1, 4}});
  // 20d2 has 21 totals, as many as the bars of an 80x25 terminal: no tail is folded.
  EXPECT_EQ(chartBars(rolled("20d2"), 21, ChanceView::kEach).size(), 21u);
}

TEST(ChartBarsTest, LayoutsByHand) {
  // Seven equal totals in three bars: groups of three cannot cover seven, so the end groups
  // are shorter, alike: 2, 3, 2.
  expectBars(chartBars(handMade(0, {1, 1, 1, 1, 1, 1, 1}), 3, ChanceView::kEach),
             {{BarKind::kGroup, 0, 1, 2}, {BarKind::kGroup, 2, 4, 3}, {BarKind::kGroup, 5, 6, 2}});
  // Three totals under 0.01% at each end: four pairs between them leave no room for the rest,
  // so the tails are folded; where a group could take a tail's totals instead, it does.
  const Count big = 1000000;
  const Distribution tails = handMade(0, {1, 1, 1, big, big, big, big, 1, 1, 1});
  expectBars(chartBars(tails, 4, ChanceView::kEach), {{BarKind::kLowTail, 0, 2, 3},
                                                      {BarKind::kGroup, 3, 4, 2 * big},
                                                      {BarKind::kGroup, 5, 6, 2 * big},
                                                      {BarKind::kHighTail, 7, 9, 3}});
  expectBars(chartBars(tails, 5, ChanceView::kEach), {{BarKind::kGroup, 0, 1, 2},
                                                      {BarKind::kGroup, 2, 3, 1 + big},
                                                      {BarKind::kGroup, 4, 5, 2 * big},
                                                      {BarKind::kGroup, 6, 7, 1 + big},
                                                      {BarKind::kGroup, 8, 9, 2}});
  // Or more: each bar counts its first total or more; or less: its last total or less.
  expectBars(chartBars(tails, 4, ChanceView::kAtLeast), {{BarKind::kLowTail, 0, 2, 4 * big + 6},
                                                         {BarKind::kGroup, 3, 4, 4 * big + 3},
                                                         {BarKind::kGroup, 5, 6, 2 * big + 3},
                                                         {BarKind::kHighTail, 7, 9, 3}});
  expectBars(chartBars(tails, 4, ChanceView::kAtMost), {{BarKind::kLowTail, 0, 2, 3},
                                                        {BarKind::kGroup, 3, 4, 2 * big + 3},
                                                        {BarKind::kGroup, 5, 6, 4 * big + 3},
                                                        {BarKind::kHighTail, 7, 9, 4 * big + 6}});
  // Five totals between tails of three: the tails give two totals each to make three groups of
  // three, the chart mirrored.
  expectBars(
      chartBars(handMade(10, {1, 1, 1, big, big, big, big, big, 1, 1, 1}), 5, ChanceView::kEach),
      {{BarKind::kLowTail, 10, 10, 1},
       {BarKind::kGroup, 11, 13, 2 + big},
       {BarKind::kGroup, 14, 16, 3 * big},
       {BarKind::kGroup, 17, 19, 2 + big},
       {BarKind::kHighTail, 20, 20, 1}});
}

TEST(ChartBarsTest, SymmetricRollsGetSymmetricChartsWithoutAnOddGroupInTheMiddle) {
  struct Case {
    std::string_view roll;
    int room;
  };
  // The first three are the terminals 80x24, 80x25 and 40x10; 4d6 and 2d12 have a prime or odd
  // number of totals, which no pairs can cover.
  const Case cases[] = {{"4d6", 20},       {"2d12", 21},   {"2d6", 4},       {"3d6", 3},
                        {"1000d6", 12},    {"1000d6", 21}, {"1000d6", 36},   {"100d20", 21},
                        {"8191d2", 21},    {"4d10", 21},   {"d20+d4+2", 21}, {"d8192", 21},
                        {"2d10-d6-11", 20}};
  for (const Case& c : cases) {
    const Distribution d = rolled(c.roll);
    const std::vector<Bar> bars = chartBars(d, c.room, ChanceView::kEach);
    for (size_t i = 0; i < bars.size(); ++i) {
      const Bar& mirror = bars[bars.size() - 1 - i];
      EXPECT_EQ(bars[i].first - d.lowest, highestOf(d) - mirror.last) << c.roll << " " << c.room;
      EXPECT_EQ(bars[i].ways, mirror.ways) << c.roll << " " << c.room;
    }
    // Between the end groups, one length.
    for (size_t i = 2; i + 2 < bars.size(); ++i) {
      if (isTail(bars[i - 1]) || isTail(bars[i + 1])) continue;
      EXPECT_EQ(lengthOf(bars[i]), lengthOf(bars[1])) << c.roll << " " << c.room << " bar " << i;
    }
  }
}

// The shortest group length any layout the rules allow could fit in `room` bars, found by
// trying them all: tails of up to the small tails' totals, end groups shorter than the groups
// (unless `equal`, which also wants kFewestBars at least), mirrored ones for a chart that is
// mirrored, else at most one.
size_t shortestLength(const Distribution& d, size_t room, bool mirrored, bool equal) {
  const size_t size = d.ways.size();
  if (size <= room) return 1;
  const Tails tails = smallTails(d);
  for (size_t length = 1; length <= size; ++length) {
    for (size_t low = 0; low <= tails.low; ++low) {
      for (size_t high = 0; high <= tails.high && low + high < size; ++high) {
        if (mirrored && high != low) continue;
        for (size_t lowPart = 0; lowPart < length; ++lowPart) {
          for (size_t highPart = 0; highPart < length; ++highPart) {
            if (mirrored ? lowPart != highPart : lowPart > 0 && highPart > 0) continue;
            if (equal && lowPart + highPart > 0) continue;
            const size_t ends = low + high + lowPart + highPart;
            if (ends > size || (size - ends) % length != 0) continue;
            const size_t bars =
                (size - ends) / length + (low > 0) + (high > 0) + (lowPart > 0) + (highPart > 0);
            if (bars <= room && (!equal || bars >= kFewestBars)) return length;
          }
        }
      }
    }
  }
  return std::numeric_limits<size_t>::max();  // only with `equal`: none makes enough bars
}

TEST(ChartBarsTest, TheShortestGroupsThatFitCoveringEveryTotalOnce) {
  std::vector<Distribution> distributions;
  for (const std::string_view text : {"2d6", "3d6", "4d6", "2d12", "4d10", "20d2", "25d3",
                                      "d20+d4+2", "2d10-d6-11", "d37", "d64", "d100"}) {
    distributions.push_back(rolled(text));
  }
  // Lopsided ones, as other kinds of roll may give: a long thin high tail, and a slope.
  std::vector<Count> thin = {40, 30, 20, 10, 5, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (Count& ways : thin) ways *= 1000;
  thin.insert(thin.end(), 12, 1);
  distributions.push_back(handMade(3, thin));
  std::vector<Count> slope;
  for (int k = 1; k <= 29; ++k) slope.push_back(k);
  distributions.push_back(handMade(-5, slope));

  for (const Distribution& d : distributions) {
    for (const ChanceView view : {ChanceView::kEach, ChanceView::kAtLeast, ChanceView::kAtMost}) {
      for (int room = 3; room <= 24; ++room) {
        const std::vector<Bar> bars = chartBars(d, room, view);
        const std::string where = "lowest " + std::to_string(d.lowest) + ", " +
                                  std::to_string(d.ways.size()) + " totals, room " +
                                  std::to_string(room) + ", view " +
                                  std::to_string(static_cast<int>(view));
        ASSERT_LE(bars.size(), static_cast<size_t>(room)) << where;
        EXPECT_EQ(bars.front().first, d.lowest) << where;
        EXPECT_EQ(bars.back().last, highestOf(d)) << where;
        int64_t longest = 0;
        for (size_t i = 0; i < bars.size(); ++i) {
          if (i > 0) {
            EXPECT_EQ(bars[i].first, bars[i - 1].last + 1) << where;
          }
          if (!isTail(bars[i])) longest = std::max(longest, lengthOf(bars[i]));
        }
        const bool mirrored = view == ChanceView::kEach &&
                              d.ways == std::vector<Count>(d.ways.rbegin(), d.ways.rend());
        // The chart of each total takes groups of one length up to half as long again.
        const size_t shortest = shortestLength(d, room, mirrored, false);
        const size_t equal = shortestLength(d, room, mirrored, true);
        const bool takesEqual = view == ChanceView::kEach &&
                                equal != std::numeric_limits<size_t>::max() &&
                                2 * equal <= 3 * shortest;
        EXPECT_EQ(static_cast<size_t>(longest), takesEqual ? equal : shortest) << where;
        // Only the first and the last bar outside the tails may be shorter.
        size_t firstGroup = 0;
        size_t lastGroup = bars.size() - 1;
        while (isTail(bars[firstGroup])) ++firstGroup;
        while (isTail(bars[lastGroup])) --lastGroup;
        for (size_t i = firstGroup + 1; i < lastGroup; ++i) {
          EXPECT_EQ(lengthOf(bars[i]), longest) << where << " bar " << i;
        }
      }
    }
  }
}

TEST(ChartBarsTest, AFlatDieIsDrawnFlat) {
  // 8192 totals in 21 bars: groups of 392 would need end groups of 372, two lower bars; 16
  // groups of 512 show the die as it is. Its or-more chart shows one total a bar, and keeps the
  // shortest groups.
  const Distribution d = rolled("d8192");
  const std::vector<Bar> each = chartBars(d, 21, ChanceView::kEach);
  ASSERT_EQ(each.size(), 16u);
  for (const Bar& bar : each) {
    EXPECT_EQ(lengthOf(bar), 512);
    EXPECT_EQ(bar.ways, 512);
  }
  EXPECT_EQ(lengthOf(chartBars(d, 21, ChanceView::kAtLeast)[0]), 391);
}

TEST(ChartBarsTest, WhatEachViewCounts) {
  for (const std::string_view text : {"1000d6", "d20+d4+2", "5957d2", "40d20-d100"}) {
    const Distribution d = rolled(text);
    const std::vector<Count> atLeast = waysAtLeast(d);
    const std::vector<Count> atMost = waysAtMost(d);
    for (const int room : {3, 10, 21, 36}) {
      Count sum = 0;
      for (const Bar& bar : chartBars(d, room, ChanceView::kEach)) {
        sum += bar.ways;
        if (isTail(bar)) {
          EXPECT_LT(bar.ways * kTailDivisor, d.outcomes) << text;
        }
      }
      EXPECT_EQ(sum, d.outcomes) << text << " room " << room;
      for (const Bar& bar : chartBars(d, room, ChanceView::kAtLeast)) {
        EXPECT_EQ(shownTotal(bar, ChanceView::kAtLeast), bar.first);
        EXPECT_EQ(bar.ways, atLeast[static_cast<size_t>(bar.first - d.lowest)]) << text;
      }
      for (const Bar& bar : chartBars(d, room, ChanceView::kAtMost)) {
        EXPECT_EQ(shownTotal(bar, ChanceView::kAtMost), bar.last);
        EXPECT_EQ(bar.ways, atMost[static_cast<size_t>(bar.last - d.lowest)]) << text;
      }
    }
  }
}

TEST(ChartBarsTest, CumulativeViewsShowTotalsAtEvenSteps) {
  // The totals the bars show, the folded tails aside, are one step apart: a shorter group is the
  // last bar for "or more" (its first total one step after the group before it) and the first
  // for "or less".
  for (const std::string_view text : {"d20+d4+2", "2d12", "4d6", "1000d6", "2d10-d6-11"}) {
    const Distribution d = rolled(text);
    for (const int room : {5, 12, 20, 21}) {
      for (const ChanceView view : {ChanceView::kAtLeast, ChanceView::kAtMost}) {
        std::vector<Bar> bars = chartBars(d, room, view);
        if (view == ChanceView::kAtMost) std::reverse(bars.begin(), bars.end());
        std::vector<int64_t> shown;
        for (const Bar& bar : bars) {
          if (!isTail(bar)) shown.push_back(shownTotal(bar, view));
        }
        for (size_t i = 2; i < shown.size(); ++i) {
          EXPECT_EQ(shown[i] - shown[i - 1], shown[1] - shown[0]) << text << " room " << room;
        }
      }
    }
  }
}

}  // namespace
}  // namespace dados::grafico
