#include "counting/counting_plan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "counting/dice_polynomial.h"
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
    }
  }
  return text;
}

TEST(CountingPlanTest, EveryStrategyCountsEveryRollTheSame) {
  std::mt19937 random(1234);
  for (int roll = 0; roll < 300; ++roll) {
    std::vector<DiceGroup> groups(random() % 6);
    for (DiceGroup& g : groups) {
      g.faces = 1 + static_cast<int>(random() % (random() % 2 == 0 ? 4 : 15));
      g.dice = static_cast<int>(random() % 9);
    }
    const std::vector<Count> expected = plainDice(groups);
    for (Strategy strategy : kStrategies) {
      const CountingPlan plan = planWith(strategy, groups);
      ASSERT_EQ(runPlan(plan), expected) << "roll " << roll << ": " << planText(plan);
    }
  }
}

TEST(CountingPlanTest, GroupsAreMergedByFacesWithoutEmptyOnes) {
  EXPECT_EQ(groupsText(normalGroups({{6, 2}, {1, 5}, {4, 0}, {2, 3}, {6, 1}})), "3d2 3d6");
  EXPECT_EQ(planText(planCount({})), "power()");
  EXPECT_EQ(runPlan(planCount({{1, 9}})), std::vector<Count>{Count(1)});
}

TEST(CountingPlanTest, TheCheapestPlanOfKnownRolls) {
  const struct {
    std::vector<DiceGroup> groups;
    std::string plan;
  } cases[] = {
      // One group is one power, however large.
      {{{6, 1000}}, "power(1000d6)"},
      {{{2, 5957}}, "power(5957d2)"},
      // Two large groups of small dice: their joint recurrence, not one big product.
      {{{2, 2730}, {3, 2730}}, "power(2730d2 2730d3)"},
      // A few dice of many sizes: die by die, smaller first.
      {{{20, 1}, {50, 1}, {90, 1}}, "power() dice(1d20 1d50 1d90)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(planText(planCount(c.groups)), c.plan) << groupsText(c.groups);
  }
}

}  // namespace
}  // namespace dados
