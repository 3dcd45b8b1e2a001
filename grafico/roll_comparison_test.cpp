#include "grafico/roll_comparison.h"

#include <gtest/gtest.h>

#include "grafico/roll_notation.h"
#include "grafico/test_rolls.h"

namespace dados::grafico {
namespace {

Distribution distributionOfText(std::string_view text) {
  return distributionOf(*parseRoll(text).roll);
}

mpq_class chanceOf(const Count& ways, const Count& outcomes) {
  mpq_class q(ways, outcomes);
  q.canonicalize();
  return q;
}

struct Order {
  mpq_class higher = 0;
  mpq_class equal = 0;
  mpq_class lower = 0;
};

// Every pair of totals of the two rolls, one by one.
Order byEveryPair(std::string_view first, std::string_view second) {
  Order order;
  for (const auto& [x, p] : enumeratedTotals(*parseRoll(first).roll)) {
    for (const auto& [y, q] : enumeratedTotals(*parseRoll(second).roll)) {
      (x > y ? order.higher : x == y ? order.equal : order.lower) += p * q;
    }
  }
  return order;
}

TEST(RollComparisonTest, AgreesWithEveryPairOfTotals) {
  struct Case {
    std::string_view first;
    std::string_view second;
  };
  const Case cases[] = {
      {"3d6", "2d10"},       {"2d10", "3d6"},     {"2d20kh1", "2d20kl1"}, {"4d6k3", "3d6"},
      {"10d10>=7", "2d4"},   {"d6", "d6"},        {"d4-3", "d8+10"},      {"d20+5", "-d4"},
      {"6d6>=5+2", "4d6k3"}, {"5d10dh2", "d100"},
  };
  for (const Case& c : cases) {
    const Distribution first = distributionOfText(c.first);
    const Distribution second = distributionOfText(c.second);
    const Comparison comparison = compareRolls(first, second);
    const Order expected = byEveryPair(c.first, c.second);
    EXPECT_EQ(comparison.outcomes, first.outcomes * second.outcomes) << c.first << " " << c.second;
    EXPECT_EQ(chanceOf(comparison.higher, comparison.outcomes), expected.higher) << c.first;
    EXPECT_EQ(chanceOf(comparison.equal, comparison.outcomes), expected.equal) << c.first;
    EXPECT_EQ(chanceOf(comparison.lower, comparison.outcomes), expected.lower) << c.first;
    EXPECT_EQ(comparison.undecided, 0) << c.first;
  }
  // 3d6 against 2d10: 216 · 100 pairs.
  const Comparison comparison = compareRolls(distributionOfText("3d6"), distributionOfText("2d10"));
  EXPECT_EQ(comparison.higher, 9162);
  EXPECT_EQ(comparison.equal, 1638);
  EXPECT_EQ(comparison.lower, 10800);
}

// The outcomes of a distribution as ranges of totals: one per counted total, and its rests as
// ranges without end.
struct Atom {
  double lowest;
  double highest;
  Count ways;
};

std::vector<Atom> atomsOf(const Distribution& d) {
  constexpr double kEndless = 1e300;
  std::vector<Atom> atoms{{-kEndless, static_cast<double>(d.lowest) - 1, d.below}};
  for (size_t k = 0; k < d.ways.size(); ++k) {
    const auto total = static_cast<double>(d.lowest + static_cast<int64_t>(k));
    atoms.push_back({total, total, d.ways[k]});
  }
  atoms.push_back(
      {static_cast<double>(d.lowest + static_cast<int64_t>(d.ways.size())), kEndless, d.above});
  return atoms;
}

// A rest beyond every total of the other roll decides the order; a rest whose range overlaps the
// other's (its rest, or its totals on the far side) is undecided, and nothing else is.
TEST(RollComparisonTest, TheRestOfExplodingDiceIsDecidedWhereItCanBe) {
  struct Case {
    std::string_view first;
    std::string_view second;
  };
  const Case cases[] = {
      {"d6!", "3d6"},  {"3d6", "d6!"},    {"-d6!", "2d6"},   {"d6!", "d6!"},
      {"d4!", "-d6!"}, {"2d6", "d6!+60"}, {"d6!", "1000d6"}, {"-d6!+10", "d4!"},
  };
  for (const Case& c : cases) {
    const Distribution first = distributionOfText(c.first);
    const Distribution second = distributionOfText(c.second);
    Comparison expected{0, 0, 0, 0, first.outcomes * second.outcomes};
    for (const Atom& a : atomsOf(first)) {
      for (const Atom& b : atomsOf(second)) {
        const Count pairs = a.ways * b.ways;
        if (a.lowest > b.highest) {
          expected.higher += pairs;
        } else if (a.highest < b.lowest) {
          expected.lower += pairs;
        } else if (a.lowest == a.highest && b.lowest == b.highest) {
          expected.equal += pairs;
        } else {
          expected.undecided += pairs;
        }
      }
    }
    const Comparison comparison = compareRolls(first, second);
    EXPECT_EQ(comparison.higher, expected.higher) << c.first << " " << c.second;
    EXPECT_EQ(comparison.equal, expected.equal) << c.first << " " << c.second;
    EXPECT_EQ(comparison.lower, expected.lower) << c.first << " " << c.second;
    EXPECT_EQ(comparison.undecided, expected.undecided) << c.first << " " << c.second;
    EXPECT_EQ(comparison.outcomes, expected.outcomes) << c.first << " " << c.second;
  }
  // Two d6! tie only in their counted totals; the pairs of their two rests are undecided.
  const Distribution die = distributionOfText("d6!");
  EXPECT_EQ(compareRolls(die, die).undecided, die.above * die.above);
  EXPECT_GT(die.above, 0);
}

}  // namespace
}  // namespace dados::grafico
