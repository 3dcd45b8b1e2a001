#include "counting/counting_plan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "counting/dice_polynomial.h"
#include "counting/slowest_rolls.h"
#include "counting/test_polynomials.h"

namespace dados {
namespace {

std::string groupsText(const std::vector<DiceGroup>& groups) {
  std::string text;
  for (const DiceGroup& g : groups) {
    if (!text.empty()) text += " ";
    text += std::to_string(g.dice) + "d" + std::to_string(g.faces);
  }
  return text;
}

// "power(2730d2 2730d3) dice(1d7)": the plan's steps in order.
std::string planText(const CountingPlan& plan) {
  std::string text;
  for (const PlanStep& step : plan.steps) {
    if (!text.empty()) text += " ";
    switch (step.kind) {
      case StepKind::kPower:
        text += "power(" + groupsText(step.groups) + ")";
        break;
      case StepKind::kDice:
        text += "dice(" + groupsText(step.groups) + ")";
        break;
      case StepKind::kMultiply:
        text += "product";
        break;
      case StepKind::kStrided:
        text += "strided(" + groupsText(step.groups) + ")";
        break;
    }
  }
  return text;
}

// Every strategy's plan of `groups` counts `expected`, and joins only groups whose joint
// recurrence fits one-limb multipliers; the chosen plan is the cheapest of them.
void expectEveryStrategyCounts(const std::vector<DiceGroup>& groups,
                               const std::vector<Count>& expected, const std::string& roll) {
  double cheapest = 0;
  for (Strategy strategy : kStrategies) {
    const CountingPlan plan = planWith(strategy, groups);
    for (const PlanStep& step : plan.steps) {
      if (step.kind == StepKind::kPower && step.groups.size() >= 2) {
        ASSERT_TRUE(jointRecurrenceFits(step.groups)) << roll << ": " << planText(plan);
      }
    }
    ASSERT_EQ(runPlan(plan), expected) << roll << ": " << planText(plan);
    if (strategy == kStrategies[0] || plan.cost < cheapest) cheapest = plan.cost;
  }
  EXPECT_EQ(planCount(groups).cost, cheapest) << roll;
}

TEST(CountingPlanTest, EveryStrategyCountsEveryRollTheSame) {
  std::mt19937 random(1234);
  int joint = 0;
  for (int roll = 0; roll < 300; ++roll) {
    std::vector<DiceGroup> groups(random() % 6);
    for (DiceGroup& g : groups) {
      g.faces = 1 + static_cast<int>(random() % (random() % 2 == 0 ? 4 : 15));
      g.dice = static_cast<int>(random() % 9);
    }
    const std::vector<Count> expected = plainDice(groups);
    expectEveryStrategyCounts(groups, expected, "roll " + std::to_string(roll));
    // The joint recurrence of all groups at once, wherever it applies.
    const std::vector<DiceGroup> normal = normalGroups(groups);
    if (normal.size() >= 2 && jointRecurrenceFits(normal)) {
      LimbPolynomial poly(polynomialLength(normal), totalLimbs(normal));
      jointPower(normal, poly);
      ASSERT_EQ(poly.toCounts(), expected) << "roll " << roll << ": " << groupsText(normal);
      ++joint;
    }
  }
  EXPECT_GT(joint, 100);  // the joint recurrence was compared on most rolls of several groups
}

TEST(CountingPlanTest, TheRunningPlanJoinsNoGroupPastOneLimbMultipliers) {
  // 3000 coins and twelve of each size 3 .. 20: with the d20s the multipliers of the joint
  // recurrence pass one limb. With the constants as measured, the cost model would take the d20s
  // into the coins' joint recurrence along with the rest; the running plan must add them die by
  // die.
  std::vector<DiceGroup> groups{{2, 3000}};
  for (int faces = 3; faces <= 20; ++faces) groups.push_back({faces, 12});
  ASSERT_FALSE(jointRecurrenceFits(groups));
  EXPECT_GE(planWith(Strategy::kRunning, groups).steps.front().groups.size(), 2u);
  expectEveryStrategyCounts(groups, plainDice(groups), groupsText(groups));
}

TEST(CountingPlanTest, GroupsAreMergedByFacesWithoutEmptyOnes) {
  EXPECT_EQ(groupsText(normalGroups({{6, 2}, {1, 5}, {4, 0}, {2, 3}, {6, 1}})), "3d2 3d6");
  EXPECT_EQ(planText(planCount({})), "power()");
  EXPECT_EQ(runPlan(planCount({{1, 9}})), std::vector<Count>{Count(1)});
}

TEST(CountingPlanTest, TheSlowestRollsKnownCountTheSameByThreePlans) {
  // Too large for the plain convolution in a test: the strided sums against the joint recurrence
  // with dice added one by one, and against powers multiplied as packed polynomials. (With coins
  // and single dice alone there are no strided sums: the strided plan is the running one.)
  for (const std::vector<DiceGroup>& groups :
       {slowestWithD47(), slowestOfCoinsAndSixes(), slowestOfCoinsAndTwelves(),
        slowestOfD3sAndTwelves(), slowestOfCoinsAndSingles(), slowestOfCoinsD3sAndSingles(),
        slowestOfCoinsAndPairs()}) {
    ASSERT_EQ(polynomialLength(groups), 8192u) << groupsText(groups);
    const std::vector<Count> strided = runPlan(planWith(Strategy::kStrided, groups));
    EXPECT_EQ(strided, runPlan(planWith(Strategy::kRunning, groups))) << groupsText(groups);
    EXPECT_EQ(strided, runPlan(planWith(Strategy::kTree, groups))) << groupsText(groups);
  }
}

// Which plan is cheapest follows from the cost model's constants, measured on one machine; what
// holds for any constants, that every plan is exact and the chosen one the cheapest, is tested
// above. The choices marked "by growth" win by several times and follow from how the costs grow;
// those marked "tuned" win by less and pin the constants as measured: when new measurements
// change them, the benchmark's rows of every strategy decide, not this test.
TEST(CountingPlanTest, TheCheapestPlanOfKnownRolls) {
  const struct {
    std::vector<DiceGroup> groups;
    std::string plan;
  } cases[] = {
      // By growth: many dice of one size, one power. Die by die, each die is a pass over the
      // coefficients so far, a cost that grows with the square of the dice; the power's
      // recurrence forms each coefficient once. The strided sums of one group would be the same
      // recurrence in another form.
      {{{6, 1000}}, "power(1000d6)"},
      {{{2, 5957}}, "power(5957d2)"},
      // By growth: coins and seventeen of each size up to 18. The joint recurrence takes all 153
      // faces past the first of one die of each size as terms of every coefficient; the strided
      // sums take one sum per size, 17, five times below it.
      {groupsOfRuns({{5600, 2, 2}, {17, 3, 18}}),
       "strided(" + groupsText(groupsOfRuns({{5600, 2, 2}, {17, 3, 18}})) + ")"},
      // By growth: the slowest rolls known, 20 to 33 sizes of dice beside the coins or d3s. The
      // joint recurrence takes only the sizes whose multipliers fit one limb, the rest die by
      // die on the widest coefficients; the strided sums count every size at once, four to six
      // times faster.
      {slowestOfCoinsAndSixes(), "strided(" + groupsText(slowestOfCoinsAndSixes()) + ")"},
      {slowestOfD3sAndTwelves(), "strided(" + groupsText(slowestOfD3sAndTwelves()) + ")"},
      // By growth: the strided sums of the groups of several dice, then the single dice die by
      // die: a strided sum is an addition and a multiplication per coefficient, a die of running
      // sums two additions; the joint recurrence takes every face of one die of each size.
      {groupsOfRuns({{3000, 2, 2}, {6, 3, 20}, {1, 21, 60}}),
       "strided(" + groupsText(groupsOfRuns({{3000, 2, 2}, {6, 3, 20}})) + ") dice(" +
           groupsText(groupsOfRuns({{1, 21, 60}})) + ")"},
      // By growth: among the slowest rolls known, coins and one die of each size 4 .. 84. With one
      // group of several dice there are no strided sums to share: the coins' recurrence, then
      // the single dice by running sums. Tuned: the two smallest join the coins' recurrence.
      {slowestOfCoinsAndSingles(),
       "power(4708d2 1d4 1d5) dice(" + groupsText(groupsOfRuns({{1, 6, 84}})) + ")"},
      // By growth: coins and two dice of each size 5 .. 56. The strided sums, one addition and
      // one multiplication per size and coefficient, against two passes of running sums for
      // each die beside the coins' recurrence.
      {slowestOfCoinsAndPairs(), "strided(" + groupsText(slowestOfCoinsAndPairs()) + ")"},
      // By growth: sixteen dice of each size 2 .. 32, without coins. Die by die, 496 passes over
      // the coefficients; the strided sums, 31 per coefficient, five times below.
      {groupsOfRuns({{16, 2, 32}}), "strided(" + groupsText(groupsOfRuns({{16, 2, 32}})) + ")"},
      // By growth: one die of each size 2 .. 128 on coefficients of 12 limbs. A pass of running
      // sums per die costs a third of 127 strided sums for every coefficient.
      {groupsOfRuns({{1, 2, 128}}),
       "power() dice(" + groupsText(groupsOfRuns({{1, 2, 128}})) + ")"},
      // Tuned: two large groups of small dice, their joint recurrence of three one-limb terms per
      // coefficient, against two strided sums and the running sum with its division.
      {{{2, 2730}, {3, 2730}}, "power(2730d2 2730d3)"},
      // Tuned: a few dice of many sizes, die by die, smaller first.
      {{{20, 1}, {50, 1}, {90, 1}}, "power() dice(1d20 1d50 1d90)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(planText(planCount(c.groups)), c.plan) << groupsText(c.groups);
  }
}

}  // namespace
}  // namespace dados
