#include "grafico/keep_drop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace dados::grafico {
namespace {

// Every outcome of `dice` dice of `faces` faces, one by one: the kept sum of each, counted.
std::vector<Count> enumerated(int dice, int faces, int kept, bool highest) {
  std::vector<Count> counts(static_cast<size_t>(kept * (faces - 1) + 1), 0);
  std::vector<int> roll(static_cast<size_t>(dice), 1);
  while (true) {
    std::vector<int> sorted = roll;
    std::sort(sorted.begin(), sorted.end(),
              highest ? std::function<bool(int, int)>(std::greater<>())
                      : std::function<bool(int, int)>(std::less<>()));
    int sum = 0;
    for (int i = 0; i < kept; ++i) sum += sorted[static_cast<size_t>(i)];
    counts[static_cast<size_t>(sum - kept)] += 1;
    size_t die = 0;
    while (die < roll.size() && roll[die] == faces) roll[die++] = 1;
    if (die == roll.size()) return counts;
    ++roll[die];
  }
}

// An independent count of the highest dice: the faces from the top down, choosing how many dice
// show each; once the kept dice are placed, the others show any lower face.
std::vector<Count> byFacesFromTheTop(int dice, int faces, int kept) {
  const auto n = static_cast<size_t>(dice);
  const auto k = static_cast<size_t>(kept);
  const auto f = static_cast<size_t>(faces);
  std::vector<std::vector<Count>> choose(n + 1);
  for (size_t m = 0; m <= n; ++m) {
    choose[m].assign(m + 1, 1);
    for (size_t c = 1; c < m; ++c) choose[m][c] = choose[m - 1][c - 1] + choose[m - 1][c];
  }
  // live[j][s]: the ways of j dice (j < kept) placed on the faces above, adding up to s.
  std::vector<std::vector<Count>> live(k, std::vector<Count>(k * f + 1, 0));
  live[0][0] = 1;
  std::vector<Count> counts(k * f + 1, 0);
  Count lower;
  for (size_t v = f; v >= 1; --v) {
    std::vector<std::vector<Count>> next(k, std::vector<Count>(k * f + 1, 0));
    for (size_t j = 0; j < k; ++j) {
      for (size_t s = 0; s <= k * f; ++s) {
        if (sgn(live[j][s]) == 0) continue;
        for (size_t c = 0; c <= n - j; ++c) {
          const Count ways = live[j][s] * choose[n - j][c];
          if (j + c < k) {
            next[j + c][s + c * v] += ways;
          } else {
            mpz_ui_pow_ui(lower.get_mpz_t(), v - 1, n - j - c);
            counts[s + (k - j) * v] += ways * lower;
          }
        }
      }
    }
    live.swap(next);
  }
  counts.erase(counts.begin(), counts.begin() + static_cast<long>(k));
  return counts;
}

Count power(unsigned long base, unsigned long exponent) {
  Count p;
  mpz_ui_pow_ui(p.get_mpz_t(), base, exponent);
  return p;
}

Count sumOf(const std::vector<Count>& counts) {
  Count sum = 0;
  for (const Count& c : counts) sum += c;
  return sum;
}

TEST(KeepDropTest, AgreesWithEveryOutcomeEnumerated) {
  struct Case {
    int dice;
    int faces;
    int kept;
    bool highest;
  };
  const Case cases[] = {
      {4, 6, 3, true},    // 4d6k3, 4d6d1
      {4, 6, 3, false},   // 4d6kl3, 4d6dh1
      {2, 20, 1, true},   // advantage
      {2, 20, 1, false},  // disadvantage
      {5, 10, 3, false},  // 5d10dh2
      {5, 10, 2, true},  {3, 4, 3, true},  {3, 4, 3, false}, {1, 8, 1, true},
      {6, 3, 1, true},   {6, 3, 5, false}, {4, 1, 2, true},  {7, 2, 4, true},
  };
  for (const Case& c : cases) {
    const std::vector<Count> expected = enumerated(c.dice, c.faces, c.kept, c.highest);
    if (c.highest) {
      for (const KeepMethod method : {KeepMethod::kByLowestKeptValue, KeepMethod::kOneSeries}) {
        EXPECT_EQ(keepHighestCounts(c.dice, c.faces, c.kept, method), expected)
            << c.dice << "d" << c.faces << "k" << c.kept << " method " << static_cast<int>(method);
      }
    } else {
      EXPECT_EQ(keepLowestCounts(c.dice, c.faces, c.kept), expected)
          << c.dice << "d" << c.faces << "kl" << c.kept;
    }
  }
}

TEST(KeepDropTest, FourDiceKeepThreeAsEveryTableKnowsIt) {
  const std::vector<Count> counts = keepHighestCounts(4, 6, 3);
  ASSERT_EQ(counts.size(), 16u);
  EXPECT_EQ(counts.front(), 1);  // 3: all four dice show 1, 1/1296
  EXPECT_EQ(counts.back(), 21);  // 18: three or four sixes, 21/1296
  EXPECT_EQ(sumOf(counts), 1296);
}

TEST(KeepDropTest, LargeGroupsAgreeWithTheCountByFaces) {
  struct Case {
    int dice;
    int faces;
    int kept;
  };
  // Both methods, and a group whose binomials pass one limb (kept 70).
  const Case cases[] = {{100, 6, 50}, {30, 20, 15}, {40, 3, 39}, {25, 12, 1}, {80, 4, 70}};
  for (const Case& c : cases) {
    const std::vector<Count> expected = byFacesFromTheTop(c.dice, c.faces, c.kept);
    for (const KeepMethod method : {KeepMethod::kByLowestKeptValue, KeepMethod::kOneSeries}) {
      EXPECT_EQ(keepHighestCounts(c.dice, c.faces, c.kept, method), expected)
          << c.dice << "d" << c.faces << "k" << c.kept << " method " << static_cast<int>(method);
    }
  }
}

// The mean of the kept sum from the binomials alone: the kept dice showing v or more are
// min(kept, N_v), N_v the dice showing v or more, so the sum is the sum of min(kept, N_v) over v.
Count keptTotalByBinomials(unsigned long n, unsigned long f, unsigned long k) {
  Count total = 0;
  Count binomial;
  for (unsigned long v = 1; v <= f; ++v) {
    for (unsigned long j = 0; j <= n; ++j) {
      mpz_bin_uiui(binomial.get_mpz_t(), n, j);
      total += std::min(j, k) * binomial * power(f - v + 1, j) * power(v - 1, n - j);
    }
  }
  return total;
}

TEST(KeepDropTest, HundredD20KeepFiftyAddsUpToEveryOutcome) {
  const std::vector<Count> counts = keepHighestCounts(100, 20, 50);
  ASSERT_EQ(counts.size(), 50u * 19 + 1);
  EXPECT_EQ(counts, byFacesFromTheTop(100, 20, 50));
  EXPECT_EQ(sumOf(counts), power(20, 100));
  Count total = 0;
  for (size_t k = 0; k < counts.size(); ++k)
    total += counts[k] * static_cast<unsigned long>(50 + k);
  EXPECT_EQ(total, keptTotalByBinomials(100, 20, 50));
  EXPECT_EQ(counts.front(), 1);  // every die a 1
  EXPECT_EQ(counts[1], 100);     // one die a 2, the others 1
  Count fifty = 0;               // 1,000: fifty twenties or more
  Count binomial;
  for (unsigned long j = 50; j <= 100; ++j) {
    mpz_bin_uiui(binomial.get_mpz_t(), 100, j);
    fifty += binomial * power(19, 100 - j);
  }
  EXPECT_EQ(counts.back(), fifty);
}

TEST(KeepDropTest, TheHighestOfAThousandD20) {
  const std::vector<Count> counts = keepHighestCounts(1000, 20, 1);
  ASSERT_EQ(counts.size(), 20u);
  for (unsigned long v = 1; v <= 20; ++v) {
    EXPECT_EQ(counts[v - 1], power(v, 1000) - power(v - 1, 1000)) << v;
  }
  const std::vector<Count> lowest = keepLowestCounts(1000, 20, 1);
  for (unsigned long v = 1; v <= 20; ++v) {
    EXPECT_EQ(lowest[v - 1], power(21 - v, 1000) - power(20 - v, 1000)) << v;
  }
}

TEST(KeepDropTest, FourHundredD6KeepTwoHundredAddsUp) {
  const std::vector<Count> counts = keepHighestCounts(400, 6, 200);
  EXPECT_EQ(sumOf(counts), power(6, 400));
  Count total = 0;
  for (size_t k = 0; k < counts.size(); ++k)
    total += counts[k] * static_cast<unsigned long>(200 + k);
  EXPECT_EQ(total, keptTotalByBinomials(400, 6, 200));
}

}  // namespace
}  // namespace dados::grafico
