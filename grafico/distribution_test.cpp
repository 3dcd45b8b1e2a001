/*
 * Checks the distribution of plain dice rolls against values found another way. The moments that
 * summarize adds up from closed forms are compared with hand-worked fractions and with moments
 * taken from the counts, so an error in either route shows. Smaller cases pin the counts, running
 * sums, percentiles and square roots to exact values.
 */
#include "grafico/distribution.h"

#include <gtest/gtest.h>

#include "grafico/roll_notation.h"
#include "grafico/summary_text.h"

namespace dados::grafico {
namespace {

// REQUIRES: `text` parses, since the result is dereferenced at once.
Roll rollOf(std::string_view text) { return *parseRoll(text).roll; }

// The mean and variance taken from the counts themselves, the other way to the same values.
struct Moments {
  mpq_class mean;
  mpq_class variance;
};
// Weighs each total itself, not its offset from the lowest, and divides by all outcomes, so it
// fits only distributions with nothing cut off.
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

// Reduced, because equality of mpq values compares numerators and denominators: 105/12 would not
// equal 35/4.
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
  // The third roll mixes signs and a constant: its mean is 11 - 7/2 - 11 = -7/2, while its
  // variances still add, 198/12 + 35/12 = 233/12.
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

// The loop also builds the notation of the sum, so that 127 dice with different numbers of faces
// meet in one roll.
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
  // distributionOf requires a roll within the limits, so a failure has to stop the test here.
  ASSERT_EQ(rollLimitError(roll), std::nullopt);
  const Distribution distribution = distributionOf(roll);
  const RollSummary summary = summarize(roll, distribution);
  const Moments moments = momentsOfCounts(distribution);
  EXPECT_EQ(summary.mean, moments.mean);
  EXPECT_EQ(summary.variance, moments.variance);
  const std::vector<std::string> items = summaryItems(summary);
  // The mean is (3 + 4 + ... + 129) / 2 = 8382 / 2. The variance is (707263 - 127) / 12 = 58928,
  // whose root is the next text.
  EXPECT_EQ(items[0], "media: 4191");
  EXPECT_EQ(items[1], "desviación típica: 242.750901131");
}

TEST(DistributionTest, CountsStartAtTheLowestTotalWhateverTheSigns) {
  const Distribution d = distributionOf(rollOf("d2-d2+5"));
  // 1 - 2 + 5 = 4: a subtracted die makes the total lowest with its highest face. Totals 4, 5 and
  // 6 come up in 1, 2 and 1 ways.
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
    // summarize takes the maximum from the lowest total and the number of counts, so this also
    // catches a missing or extra count.
    EXPECT_EQ(s.maximum, highestTotal(roll)) << c.roll;
  }
}

// In these cases numerator times denominator is a perfect square, so the whole-number root leaves
// no remainder; otherwise it is rounded down.
TEST(DistributionTest, StandardDeviationOfPerfectSquaresIsExact) {
  EXPECT_EQ(standardDeviation(fraction(1, 4)), fraction(1, 2));
  EXPECT_EQ(standardDeviation(fraction(0, 1)), fraction(0, 1));
  EXPECT_EQ(standardDeviation(fraction(9, 1)), fraction(3, 1));
}

}  // namespace
}  // namespace dados::grafico
