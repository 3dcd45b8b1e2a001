#include "grafico/distribution.h"

#include <gtest/gtest.h>

#include "grafico/exploding_die.h"
#include "grafico/roll_notation.h"
#include "grafico/summary_text.h"
#include "grafico/test_rolls.h"

namespace dados::grafico {
namespace {

Roll rollOf(std::string_view text) { return *parseRoll(text).roll; }

// The mean and variance taken from the counts themselves, the other way to the same values.
struct Moments {
  mpq_class mean;
  mpq_class variance;
};
Moments momentsOfCounts(const Distribution& d) {
  mpz_class sum = 0;
  mpz_class squares = 0;
  for (size_t k = 0; k < d.ways.size(); ++k) {
    const mpz_class total = static_cast<long>(d.lowest + static_cast<int64_t>(k));
    sum += d.ways[k] * total;
    squares += d.ways[k] * total * total;
  }
  const mpq_class mean(sum, d.outcomes);
  const mpq_class meanOfSquares(squares, d.outcomes);
  mpq_class variance = meanOfSquares - mean * mean;
  variance.canonicalize();
  mpq_class canonicalMean = mean;
  canonicalMean.canonicalize();
  return {canonicalMean, variance};
}

mpq_class fraction(long numerator, long denominator) {
  mpq_class q(numerator, denominator);
  q.canonicalize();
  return q;
}

TEST(DistributionTest, MeanAndSpreadAreExactToTwelveDigits) {
  struct Case {
    std::string_view roll;
    mpq_class mean;      // N(T+1)/2 for equal dice, summed over the dice for lists
    mpq_class variance;  // N(T²-1)/12 likewise
    std::string_view meanText;
    std::string_view deviationText;
  };
  const Case cases[] = {
      {"3d6", fraction(21, 2), fraction(3 * 35, 12), "10.5", "2.95803989155"},
      {"1000d6", fraction(3500, 1), fraction(1000 * 35, 12), "3500", "54.0061724867"},
      {"2d10-d6-11", fraction(2 * 11 - 7 - 22, 2), fraction(2 * 99 + 35, 12), "-3.5",
       "4.4064346888"},
  };
  for (const Case& c : cases) {
    const Roll roll = rollOf(c.roll);
    const Distribution distribution = distributionOf(roll);
    const RollSummary summary = summarize(roll, distribution);
    EXPECT_EQ(summary.mean, c.mean) << c.roll;
    EXPECT_EQ(summary.variance, c.variance) << c.roll;
    const Moments moments = momentsOfCounts(distribution);
    EXPECT_EQ(moments.mean, c.mean) << c.roll;
    EXPECT_EQ(moments.variance, c.variance) << c.roll;
    const std::vector<std::string> items = summaryItems(summary);
    EXPECT_EQ(items[0], "media: " + std::string(c.meanText)) << c.roll;
    EXPECT_EQ(items[1], "desviación típica: " + std::string(c.deviationText)) << c.roll;
  }
}

TEST(DistributionTest, EverySingleDieFromD2ToD128AndTheirSum) {
  std::string all;
  for (long faces = 2; faces <= 128; ++faces) {
    const Roll roll = rollOf(std::string("d").append(std::to_string(faces)));
    const RollSummary summary = summarize(roll, distributionOf(roll));
    EXPECT_EQ(summary.mean, fraction(faces + 1, 2)) << faces;
    EXPECT_EQ(summary.variance, fraction(faces * faces - 1, 12)) << faces;
    all += all.empty() ? "d" : "+d";
    all += std::to_string(faces);
  }
  // d2+d3+...+d128: 127 dice and 8,129 totals, within the limits.
  const Roll roll = rollOf(all);
  ASSERT_EQ(rollLimitError(roll), std::nullopt);
  const Distribution distribution = distributionOf(roll);
  const RollSummary summary = summarize(roll, distribution);
  const Moments moments = momentsOfCounts(distribution);
  EXPECT_EQ(summary.mean, moments.mean);
  EXPECT_EQ(summary.variance, moments.variance);
  const std::vector<std::string> items = summaryItems(summary);
  EXPECT_EQ(items[0], "media: 4191");
  EXPECT_EQ(items[1], "desviación típica: 242.750901131");
}

TEST(DistributionTest, CountsStartAtTheLowestTotalWhateverTheSigns) {
  const Distribution d = distributionOf(rollOf("d2-d2+5"));
  EXPECT_EQ(d.lowest, 4);
  EXPECT_EQ(d.ways, (std::vector<Count>{1, 2, 1}));
  EXPECT_EQ(d.outcomes, 4);
  EXPECT_EQ(waysAtLeast(d), (std::vector<Count>{4, 3, 1}));
  EXPECT_EQ(waysAtMost(d), (std::vector<Count>{1, 3, 4}));
  EXPECT_EQ(waysInView(d, ChanceView::kEach), d.ways);
  EXPECT_EQ(waysInView(d, ChanceView::kAtLeast), waysAtLeast(d));
  EXPECT_EQ(waysInView(d, ChanceView::kAtMost), waysAtMost(d));
}

TEST(DistributionTest, MedianAndPercentilesAreTheFirstTotalsReachingTheirShare) {
  struct Case {
    std::string_view roll;
    int64_t median, percentile5, percentile95;
  };
  const Case cases[] = {
      // 2d6, totals or less: 1/36 at 2 is under 5%, 3/36 at 3 over; 15/36 at 6 is under one
      // half, 21/36 at 7 over; 33/36 at 10 is under 95%, 35/36 at 11 over.
      {"2d6", 7, 3, 11},
      // d20: 1/20 at 1 is exactly 5%, 10/20 at 10 exactly a half, 19/20 at 19 exactly 95%.
      {"d20", 10, 1, 19},
      {"d1+7", 8, 8, 8},
  };
  for (const Case& c : cases) {
    const Roll roll = rollOf(c.roll);
    const RollSummary s = summarize(roll, distributionOf(roll));
    EXPECT_EQ(s.median, c.median) << c.roll;
    EXPECT_EQ(s.percentile5, c.percentile5) << c.roll;
    EXPECT_EQ(s.percentile95, c.percentile95) << c.roll;
    EXPECT_EQ(s.minimum, lowestTotal(roll)) << c.roll;
    EXPECT_EQ(s.maximum, highestTotal(roll)) << c.roll;
  }
}

// The chance of each counted total, and of the rest, as the distribution gives them.
mpq_class chanceOf(const Count& ways, const Count& outcomes) {
  mpq_class q(ways, outcomes);
  q.canonicalize();
  return q;
}

TEST(DistributionTest, EveryKindOfTermAgainstTheEnumeratedOutcomes) {
  const std::string_view rolls[] = {
      "4d6k3",    "4d6kh3",  "4d6d1",         "4d6dl1",       "4D6KL3",           "4d6dh1",
      "2d20kh1",  "2d20kl1", "5d10dh2",       "2d20kh1+5-d4", "-4d6k3+d8-2",      "10d10>=7",
      "6d6>=5+2", "6d6<=2",  "2d6>=5+2d6>=6", "-3d4>=3+d6",   "3d4kl2-2d3>=2+3d2"};
  for (const std::string_view text : rolls) {
    const Roll roll = rollOf(text);
    ASSERT_EQ(rollLimitError(roll), std::nullopt) << text;
    const Distribution d = distributionOf(roll);
    const Chances expected = enumeratedTotals(roll);
    ASSERT_EQ(d.lowest, expected.begin()->first) << text;
    ASSERT_EQ(d.ways.size(), static_cast<size_t>(expected.rbegin()->first - d.lowest + 1)) << text;
    for (size_t k = 0; k < d.ways.size(); ++k) {
      const auto it = expected.find(d.lowest + static_cast<int64_t>(k));
      EXPECT_EQ(chanceOf(d.ways[k], d.outcomes), it == expected.end() ? 0 : it->second)
          << text << " at " << d.lowest + static_cast<int64_t>(k);
    }
    EXPECT_EQ(d.below, 0) << text;
    EXPECT_EQ(d.above, 0) << text;
    const Moments moments = momentsOfCounts(d);
    const RollSummary summary = summarize(roll, d);
    EXPECT_EQ(summary.mean, moments.mean) << text;
    EXPECT_EQ(summary.variance, moments.variance) << text;
  }
  // The classic 1,296 outcomes of 4d6k3: 3 is 1/1296, 18 is 21/1296.
  const Distribution d = distributionOf(rollOf("4d6k3"));
  EXPECT_EQ(chanceOf(d.ways.front(), d.outcomes), fraction(1, 1296));
  EXPECT_EQ(chanceOf(d.ways.back(), d.outcomes), fraction(21, 1296));
}

TEST(DistributionTest, ExplodingDiceExactUpToTheirRest) {
  struct Case {
    std::string_view roll;
    std::optional<int64_t> lowest;  // nullopt: wherever the reach puts it
    std::optional<int64_t> highest;
  };
  const Case cases[] = {
      {"d6!", 1, 71},  // past 71 only after twelve sixes
      {"3d6!+1", 4, std::nullopt},
      {"d6!+2d4", 3, std::nullopt},
      {"d4!+d6!-3", -1, std::nullopt},
      {"2d6k1+d6!", 2, std::nullopt},
      {"-d6!", -71, -1},
      {"10-2d6!", std::nullopt, 8},
      {"d2!", 1, std::nullopt},
      {"3d6>=4+d10!", 1, std::nullopt},
  };
  const mpq_class bound(1, static_cast<long>(kRestDivisor));
  for (const Case& c : cases) {
    const Roll roll = rollOf(c.roll);
    ASSERT_EQ(rollLimitError(roll), std::nullopt) << c.roll;
    const Distribution d = distributionOf(roll);
    const int64_t last = d.lowest + static_cast<int64_t>(d.ways.size()) - 1;
    EXPECT_EQ(d.lowest, lowestTotal(roll)) << c.roll;
    EXPECT_EQ(last, highestTotal(roll)) << c.roll;
    EXPECT_EQ(d.lowest, c.lowest.value_or(d.lowest)) << c.roll;
    EXPECT_EQ(last, c.highest.value_or(last)) << c.roll;
    // Subtracted dice are the mirror of added ones: follow the added ones, then turn round.
    const bool mirror = explodingSubtracted(roll);
    Roll followed = roll;
    if (mirror) {
      for (DiceTerm& term : followed.terms) term.subtracted = !term.subtracted;
      followed.constant = -followed.constant;
    }
    const Chances expected = referenceChances(followed, mirror ? -d.lowest : last);
    mpq_class counted = 0;
    for (size_t k = 0; k < d.ways.size(); ++k) {
      const int64_t total = d.lowest + static_cast<int64_t>(k);
      const auto it = expected.find(mirror ? -total : total);
      const mpq_class chance = it == expected.end() ? mpq_class(0) : it->second;
      EXPECT_EQ(chanceOf(d.ways[k], d.outcomes), chance) << c.roll << " at " << total;
      counted += chance;
    }
    const mpq_class rest = chanceOf(mirror ? d.below : d.above, d.outcomes);
    EXPECT_EQ(rest, 1 - counted) << c.roll;
    EXPECT_EQ(mirror ? d.above : d.below, 0) << c.roll;
    EXPECT_LT(rest, bound) << c.roll;
    EXPECT_GT(rest, 0) << c.roll;
  }
}

TEST(DistributionTest, MeanAndSpreadOfExplodingDiceAreThoseWithoutEnd) {
  struct Case {
    std::string_view roll;
    mpq_class mean;
    mpq_class variance;
  };
  // A d6! has mean 21/5 and variance 266/25; 2d6k1 has 161/36 and 2555/1296.
  const Case cases[] = {
      {"d6!", fraction(21, 5), fraction(266, 25)},
      {"3d6!+1", fraction(68, 5), fraction(3 * 266, 25)},
      {"-d6!", fraction(-21, 5), fraction(266, 25)},
      {"2d6k1+d6!", fraction(161, 36) + fraction(21, 5), fraction(2555, 1296) + fraction(266, 25)},
      {"d2!+d4>=2", fraction(3, 1) + fraction(3, 4), fraction(8, 1) + fraction(3, 16)},
  };
  for (const Case& c : cases) {
    const Roll roll = rollOf(c.roll);
    const Distribution d = distributionOf(roll);
    const RollSummary summary = summarize(roll, d);
    EXPECT_EQ(summary.mean, c.mean) << c.roll;
    EXPECT_EQ(summary.variance, c.variance) << c.roll;
    const bool subtracted = explodingSubtracted(roll);
    EXPECT_EQ(summary.noMaximum, !subtracted) << c.roll;
    EXPECT_EQ(summary.noMinimum, subtracted) << c.roll;
  }
  // The median and points count the rest: -d6!'s lies below its lowest total. A d6! reaches 4
  // or more half the time, 11 or more 1/18 of it, 12 or more 1/36.
  const Roll minus = rollOf("-d6!");
  const RollSummary summary = summarize(minus, distributionOf(minus));
  EXPECT_EQ(summary.median, -4);
  EXPECT_EQ(summary.percentile5, -11);
  EXPECT_EQ(summary.percentile95, -1);
  // The cumulative chances count the rest on their side of the totals.
  const Distribution up = distributionOf(rollOf("d6!"));
  const Distribution down = distributionOf(rollOf("-d6!"));
  EXPECT_EQ(waysAtLeast(up).front(), up.outcomes);
  EXPECT_EQ(waysAtLeast(up).back(), up.ways.back() + up.above);
  EXPECT_EQ(waysAtMost(up).back(), up.outcomes - up.above);
  EXPECT_EQ(waysAtMost(down).front(), down.ways.front() + down.below);
  EXPECT_EQ(waysAtMost(down).back(), down.outcomes);
  EXPECT_EQ(waysAtLeast(down).front(), down.outcomes - down.below);
}

TEST(DistributionTest, StandardDeviationOfPerfectSquaresIsExact) {
  EXPECT_EQ(standardDeviation(fraction(1, 4)), fraction(1, 2));
  EXPECT_EQ(standardDeviation(fraction(0, 1)), fraction(0, 1));
  EXPECT_EQ(standardDeviation(fraction(9, 1)), fraction(3, 1));
}

}  // namespace
}  // namespace dados::grafico
