#include "grafico/success_pool.h"

#include <gtest/gtest.h>

namespace dados::grafico {
namespace {

// The pool die by die: each multiplies the counts by (failures + successes · x).
std::vector<Count> dieByDie(int dice, int faces, int successes) {
  std::vector<Count> counts{1};
  for (int die = 0; die < dice; ++die) {
    std::vector<Count> next(counts.size() + 1, 0);
    for (size_t j = 0; j < counts.size(); ++j) {
      next[j] += counts[j] * (faces - successes);
      next[j + 1] += counts[j] * successes;
    }
    counts.swap(next);
  }
  return counts;
}

TEST(SuccessPoolTest, AgreesWithThePoolDieByDie) {
  struct Case {
    int dice;
    int faces;
    int successes;
  };
  const Case cases[] = {
      {10, 10, 4},              // 10d10>=7
      {10, 10, 2},              // 10d10<=2
      {6, 6, 2},                // 6d6>=5
      {300, 10, 4},             // 300d10>=7
      {1, 6, 1},    {5, 6, 6},  // every face succeeds
      {3, 1, 1},    {12, 100, 99},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(successCounts(c.dice, c.faces, c.successes), dieByDie(c.dice, c.faces, c.successes))
        << c.dice << "d" << c.faces << ", " << c.successes << " faces succeed";
  }
}

TEST(SuccessPoolTest, TenD10AtSevenOrMore) {
  const std::vector<Count> counts = successCounts(10, 10, 4);
  ASSERT_EQ(counts.size(), 11u);
  EXPECT_EQ(counts[0], 60466176);  // 6^10: no die shows 7 or more
  EXPECT_EQ(counts[10], 1048576);  // 4^10
  EXPECT_EQ(counts[5], 252 * 1024 * 7776);
}

}  // namespace
}  // namespace dados::grafico
