#include "counting/strided_sums.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "counting/test_polynomials.h"

namespace dados {
namespace {

std::vector<Count> stridedCounts(const std::vector<DiceGroup>& groups) {
  LimbPolynomial poly(polynomialLength(groups), totalLimbs(groups));
  stridedSumPower(groups, poly);
  return poly.toCounts();
}

TEST(StridedSumsTest, MatchesThePlainConvolution) {
  const std::vector<std::vector<DiceGroup>> cases = {
      {},
      {{1, 3}},                   // one face: the polynomial 1
      {{2, 1}},                   // one coin: the middle is the first coefficient
      {{6, 1}},                   // a stride longer than the half
      {{2, 70}},                  // past one limb, the running sum carried into the next
      {{6, 2}, {1, 4}, {4, 0}},   // groups that change nothing
      {{5, 3}, {5, 4}, {2, 2}},   // equal faces in two groups
      {{3, 2}, {2, 40}, {9, 5}},  // unsorted
      {{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}},
      {{2, 150}, {7, 9}, {30, 3}, {64, 2}},  // several limbs, strides of many lengths
      {{100, 3}, {2, 1}},
  };
  for (const std::vector<DiceGroup>& groups : cases) {
    EXPECT_EQ(stridedCounts(groups), plainDice(groups)) << groups.size() << " groups";
  }
  std::mt19937 random(2026);
  for (int roll = 0; roll < 200; ++roll) {
    std::vector<DiceGroup> groups(random() % 7);
    for (DiceGroup& g : groups) {
      g.faces = 1 + static_cast<int>(random() % (random() % 2 == 0 ? 5 : 40));
      g.dice = static_cast<int>(random() % 12);
    }
    ASSERT_EQ(stridedCounts(groups), plainDice(groups)) << "roll " << roll;
  }
}

TEST(StridedSumsTest, RefusesAPolynomialWithoutRoom) {
  const std::vector<DiceGroup> groups{{2, 70}, {5, 3}};
  const size_t length = polynomialLength(groups);
  const size_t width = totalLimbs(groups);
  ASSERT_EQ(width, 2u);
  const struct {
    const char* fault;
    size_t capacity;
    size_t width;
    size_t oneAtLimb;  // the limb of coefficient 0 that is 1
    bool refused;
  } cases[] = {
      {"one coefficient short", length - 1, width, 0, true},
      {"one limb short", length, width - 1, 0, true},
      {"not the polynomial 1", length, width, width - 1, true},
      {"the room it needs", length, width, 0, false},
  };
  for (const auto& c : cases) {
    LimbPolynomial poly(c.capacity, c.width);
    std::swap(poly.coefficient(0)[0], poly.coefficient(0)[c.oneAtLimb]);
    const std::vector<Count> before = poly.toCounts();
    if (c.refused) {
      EXPECT_THROW(stridedSumPower(groups, poly), std::logic_error) << c.fault;
      EXPECT_EQ(poly.toCounts(), before) << c.fault;
    } else {
      EXPECT_NO_THROW(stridedSumPower(groups, poly)) << c.fault;
      EXPECT_EQ(poly.toCounts(), plainDice(groups)) << c.fault;
    }
  }
}

}  // namespace
}  // namespace dados
