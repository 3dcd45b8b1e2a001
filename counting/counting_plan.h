// The plan of a count: which method forms which part of the polynomial of a roll, chosen from the
// groups of equal dice by an estimate of each method's cost before anything is counted.
//
// A plan is a list of steps over a stack of polynomials: a power pushes the product of some groups
// (one group by the recurrence of its power, several by their joint recurrence), dice multiplies
// the top polynomial by some groups one die at a time, a product replaces the top two by their
// product, and strided sums push the product of some groups by the recurrence over strided sums
// of its coefficients (strided_sums.h). Every step is exact; the plan only decides the cost. Costs
// are estimated nanoseconds on the machine the constants were measured on, good for comparing
// methods, not for promising times.
#pragma once

#include <cstddef>
#include <vector>

#include "counting/count.h"
#include "counting/limb_polynomial.h"

namespace dados {

enum class StepKind {
  kPower,     // push the product of `groups`
  kDice,      // multiply the top by `groups`, die by die, smaller dice first
  kMultiply,  // replace the top two by their product
  kStrided,   // push the product of `groups` by the recurrence over strided sums
};

struct PlanStep {
  StepKind kind;
  std::vector<DiceGroup> groups;  // empty for a product
  // Room of the polynomial that a power or a product pushes: the coefficients it reaches, with
  // the later dice steps on it, and the limbs of its total then.
  size_t capacity = 0;
  size_t width = 0;
  double cost = 0;  // estimated nanoseconds
};

// The ways to arrange a plan; the chosen plan is the cheapest of them.
enum class Strategy {
  kDieByDie,  // every die added by running sums onto the polynomial 1
  kRunning,   // the largest group with the groups that its recurrence takes more cheaply than
              // their dice, then every other group die by die
  kTree,      // every group as a power, then products of the two smallest until one is left
  kStrided,   // the groups of several dice at once by the recurrence over strided sums, then the
              // single dice die by die; with fewer than two such groups, the running plan
};

inline constexpr Strategy kStrategies[] = {Strategy::kDieByDie, Strategy::kRunning, Strategy::kTree,
                                           Strategy::kStrided};

struct CountingPlan {
  std::vector<PlanStep> steps;
  double cost = 0;  // estimated nanoseconds of all steps
};

// Groups of at least two faces and one die, equal faces merged, in order of faces.
std::vector<DiceGroup> normalGroups(std::vector<DiceGroup> groups);

// The plan that `strategy` makes for `groups`. REQUIRES: every faces >= 1 and dice >= 0.
CountingPlan planWith(Strategy strategy, std::vector<DiceGroup> groups);

// The cheapest plan for `groups`. REQUIRES: every faces >= 1 and dice >= 0.
CountingPlan planCount(const std::vector<DiceGroup>& groups);

// Coefficient k of the result is the number of outcomes k above the smallest sum. A failing
// allocation throws std::bad_alloc.
std::vector<Count> runPlan(const CountingPlan& plan);

}  // namespace dados
