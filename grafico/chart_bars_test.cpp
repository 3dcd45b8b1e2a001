#include "grafico/chart_bars.h"

#include <gtest/gtest.h>

#include "grafico/roll_notation.h"

namespace dados::grafico {
namespace {

Distribution handMade(int64_t lowest, std::vector<Count> ways) {
  Count outcomes = 0;
  for (const Count& w : ways) outcomes += w;
  return Distribution{lowest, std::move(ways), outcomes};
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

TEST(ChartBarsTest, OneBarPerTotalWhenTheyFit) {
  const Distribution d = handMade(-1, {1, 2, 1});
  expectBars(
      chartBars(d, 3, false),
      {{BarKind::kTotal, -1, -1, 1}, {BarKind::kTotal, 0, 0, 2}, {BarKind::kTotal, 1, 1, 1}});
  expectBars(
      chartBars(d, 3, true),
      {{BarKind::kTotal, -1, -1, 4}, {BarKind::kTotal, 0, 0, 3}, {BarKind::kTotal, 1, 1, 1}});
}

TEST(ChartBarsTest, GroupsOfOneLengthAndFoldedTails) {
  // No tail under 0.01%: the last group ends short.
  expectBars(chartBars(handMade(0, {1, 1, 1, 1, 1, 1, 1}), 3, false),
             {{BarKind::kGroup, 0, 2, 3}, {BarKind::kGroup, 3, 5, 3}, {BarKind::kTotal, 6, 6, 1}});
  // One total under 0.01% at each end, two groups of two between them.
  const Distribution tails = handMade(0, {1, 100000, 100000, 100000, 100000, 1});
  expectBars(chartBars(tails, 4, false), {{BarKind::kLowTail, 0, 0, 1},
                                          {BarKind::kGroup, 1, 2, 200000},
                                          {BarKind::kGroup, 3, 4, 200000},
                                          {BarKind::kHighTail, 5, 5, 1}});
  expectBars(chartBars(tails, 4, true), {{BarKind::kLowTail, 0, 0, 400002},
                                         {BarKind::kGroup, 1, 2, 400001},
                                         {BarKind::kGroup, 3, 4, 200001},
                                         {BarKind::kHighTail, 5, 5, 1}});
  // Five totals between tails of three make two groups of three: the high tail gives one.
  const Count big = 1000000;
  expectBars(chartBars(handMade(10, {1, 1, 1, big, big, big, big, big, 1, 1, 1}), 4, false),
             {{BarKind::kLowTail, 10, 12, 3},
              {BarKind::kGroup, 13, 15, 3 * big},
              {BarKind::kGroup, 16, 18, 2 * big + 1},
              {BarKind::kHighTail, 19, 20, 2}});
}

TEST(ChartBarsTest, LongRollsCoverEveryTotalInAsManyBarsAsFit) {
  for (const std::string_view text : {"1000d6", "d8192", "5957d2", "40d20-d100"}) {
    const Roll roll = *parseRoll(text).roll;
    const Distribution d = distributionOf(roll);
    for (const int room : {3, 10, 21, 36}) {
      const std::vector<Bar> bars = chartBars(d, room, false);
      ASSERT_LE(bars.size(), static_cast<size_t>(room)) << text;
      ASSERT_GE(bars.size(), static_cast<size_t>(room) - 3) << text;
      EXPECT_EQ(bars.front().first, lowestTotal(roll)) << text;
      EXPECT_EQ(bars.back().last, highestTotal(roll)) << text;
      Count sum = 0;
      std::optional<int64_t> length;
      for (size_t i = 0; i < bars.size(); ++i) {
        const Bar& bar = bars[i];
        sum += bar.ways;
        if (i > 0) {
          EXPECT_EQ(bar.first, bars[i - 1].last + 1) << text;
        }
        if (bar.kind == BarKind::kLowTail || bar.kind == BarKind::kHighTail) {
          EXPECT_LT(bar.ways * kTailDivisor, d.outcomes) << text;
        } else if (i + 1 < bars.size() && bars[i + 1].kind != BarKind::kHighTail) {
          // Every group but the last has one length.
          if (length) {
            EXPECT_EQ(bar.last - bar.first + 1, *length) << text << " room " << room;
          }
          length = bar.last - bar.first + 1;
        }
      }
      EXPECT_EQ(sum, d.outcomes) << text;
    }
  }
}

TEST(ChartBarsTest, SymmetricRollsGetSymmetricCharts) {
  for (const std::string_view text : {"1000d6", "100d20", "8191d2"}) {
    const Distribution d = distributionOf(*parseRoll(text).roll);
    const int64_t highest = d.lowest + static_cast<int64_t>(d.ways.size()) - 1;
    for (const int room : {12, 21, 36}) {
      const std::vector<Bar> bars = chartBars(d, room, false);
      ASSERT_GE(bars.size(), static_cast<size_t>(room) - 3) << text;
      for (size_t i = 0; i < bars.size(); ++i) {
        const Bar& mirror = bars[bars.size() - 1 - i];
        EXPECT_EQ(bars[i].first - d.lowest, highest - mirror.last) << text << " room " << room;
        EXPECT_EQ(bars[i].ways, mirror.ways) << text << " room " << room;
      }
    }
  }
}

}  // namespace
}  // namespace dados::grafico
