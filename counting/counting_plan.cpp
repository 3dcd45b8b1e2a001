#include "counting/counting_plan.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "counting/dice_polynomial.h"
#include "counting/strided_sums.h"

namespace dados {
namespace {

// The cost model, in nanoseconds, measured with the benchmark of the calculation step.
// Running sums: per coefficient of a pass, and per limb of an addition or a copy.
constexpr double kRowNs = 8.0;
constexpr double kAddLimbNs = 0.8;
constexpr double kCopyLimbNs = 0.3;
// Joint recurrence: per term of a coefficient, and per limb of its multiplication.
constexpr double kTermNs = 10.0;
constexpr double kMulLimbNs = 1.5;
// Power recurrence of one group: per big-integer operation, and per limb of its operand; the
// coefficients of a power are as wide as its total only in the middle, half that on average.
constexpr double kPowerOperationNs = 20.0;
constexpr double kPowerLimbNs = 0.5;
constexpr double kPowerOperations = 6.0;  // per coefficient
constexpr double kCoinOperations = 3.0;   // per coefficient of a power of coins
// One big integer per coefficient, made and filled.
constexpr double kCountNs = 30.0;
// Products of packed polynomials: per limb and level of the product's size (GMP's large products
// grow as n·log n), and per limb packed or unpacked.
constexpr double kProductLimbLevelNs = 13.0;
constexpr double kBasecaseLimbNs = 0.5;  // per pair of limbs of the schoolbook product
constexpr double kPackLimbNs = 0.5;
// Strided sums: per coefficient, and per limb of its running sum (an addition, a multiplication,
// a division and a copy); per strided sum of a coefficient, and per limb of its addition and
// multiplication. The sums are as wide as the total only in the middle, about two thirds of that
// on average.
constexpr double kStridedRowNs = 50.0;
constexpr double kStridedRowLimbNs = 5.0;
constexpr double kStrideNs = 6.0;
constexpr double kStrideLimbNs = 1.3;
constexpr double kStridedAverageWidth = 0.7;
constexpr double kBitsPerLimb = GMP_NUMB_BITS;

double limbsOf(double bits) { return std::max(1.0, std::ceil(bits / kBitsPerLimb)); }

double bitsOf(const DiceGroup& g) { return g.dice * std::log2(static_cast<double>(g.faces)); }

double bitsOf(const std::vector<DiceGroup>& groups) {
  double bits = 0;
  for (const DiceGroup& g : groups) bits += bitsOf(g);
  return bits;
}

double powerCost(const std::vector<DiceGroup>& groups, double width) {
  const double length = static_cast<double>(polynomialLength(groups));
  if (groups.empty()) return 0;
  if (groups.size() == 1) {
    const double operations = groups[0].faces == 2 ? kCoinOperations : kPowerOperations;
    return length / 2 * operations * (kPowerOperationNs + kPowerLimbNs * width / 2) +
           length * (kCountNs + kCopyLimbNs * width);
  }
  double terms = 0;  // the degree of G
  for (const DiceGroup& g : groups) terms += g.faces - 1;
  return length / 2 * terms * (kTermNs + kMulLimbNs * width / 2) + length * kCopyLimbNs * width;
}

double stridedCost(const std::vector<DiceGroup>& groups, double width) {
  const double length = static_cast<double>(polynomialLength(groups));
  const double limbs = kStridedAverageWidth * width;
  double strides = 0;  // strided sums per coefficient: a stride's sum is empty below its faces
  for (const DiceGroup& g : groups) strides += std::max(0.0, 1 - 2.0 * g.faces / length);
  return length / 2 *
             (kStridedRowNs + kStridedRowLimbNs * limbs +
              strides * (kStrideNs + kStrideLimbNs * limbs)) +
         length * kCopyLimbNs * width;
}

// Running sums of the dice of `groups`, smaller dice first, onto a polynomial of `length`
// coefficients and `bits` bits of total; only the last die mirrors the whole upper half.
double diceCost(const std::vector<DiceGroup>& groups, double length, double bits) {
  double cost = 0;
  for (const DiceGroup& g : groups) {
    const double faceBits = std::log2(static_cast<double>(g.faces));
    for (int i = 0; i < g.dice; ++i) {
      length += g.faces - 1;
      bits += faceBits;
      cost += length / 2 * 2 * (kRowNs + kAddLimbNs * limbsOf(bits));
    }
  }
  return groups.empty() ? cost : cost + length / 2 * kCopyLimbNs * limbsOf(bits);
}

double productCost(double lengthA, double bitsA, double lengthB, double bitsB) {
  const double slot = limbsOf(bitsA + bitsB + std::log2(std::min(lengthA, lengthB)) + 1);
  const double a = lengthA * slot;
  const double b = lengthB * slot;
  const double large = kProductLimbLevelNs * (a + b) * std::log2(a + b);
  return std::min(large, kBasecaseLimbNs * a * b) + kPackLimbNs * 2 * (a + b);
}

PlanStep powerStep(std::vector<DiceGroup> groups, size_t capacity, size_t width) {
  const double cost = powerCost(groups, static_cast<double>(width));
  return PlanStep{StepKind::kPower, std::move(groups), capacity, width, cost};
}

CountingPlan dieByDiePlan(const std::vector<DiceGroup>& groups) {
  CountingPlan plan;
  plan.steps.push_back(powerStep({}, polynomialLength(groups), totalLimbs(groups)));
  if (!groups.empty()) {
    plan.steps.push_back(PlanStep{StepKind::kDice, groups, 0, 0, diceCost(groups, 1, 0)});
  }
  return plan;
}

CountingPlan runningPlan(const std::vector<DiceGroup>& groups) {
  if (groups.empty()) return dieByDiePlan(groups);
  const double width = limbsOf(bitsOf(groups));
  const double length = static_cast<double>(polynomialLength(groups));
  const auto largest = std::max_element(
      groups.begin(), groups.end(),
      [](const DiceGroup& x, const DiceGroup& y) { return bitsOf(x) < bitsOf(y); });
  std::vector<DiceGroup> joint{*largest};
  std::vector<DiceGroup> rest;
  double jointCost = powerCost(joint, width);
  for (auto g = groups.begin(); g != groups.end(); ++g) {
    if (g == largest) continue;
    std::vector<DiceGroup> wider = joint;
    wider.push_back(*g);
    const double widerCost = powerCost(wider, width);
    const double alone = diceCost({*g}, length - g->dice * (g->faces - 1), bitsOf(groups));
    if (widerCost - jointCost < alone && jointRecurrenceFits(wider)) {
      joint = std::move(wider);
      jointCost = widerCost;
    } else {
      rest.push_back(*g);
    }
  }
  std::sort(joint.begin(), joint.end(),
            [](const DiceGroup& x, const DiceGroup& y) { return x.faces < y.faces; });
  CountingPlan plan;
  const double jointBits = bitsOf(joint);
  const double jointLength = static_cast<double>(polynomialLength(joint));
  plan.steps.push_back(powerStep(joint, polynomialLength(groups), totalLimbs(groups)));
  if (!rest.empty()) {
    plan.steps.push_back(
        PlanStep{StepKind::kDice, rest, 0, 0, diceCost(rest, jointLength, jointBits)});
  }
  return plan;
}

// With fewer than two groups of several dice, the strided plan is the running plan.
bool stridedSumsApply(const std::vector<DiceGroup>& groups) {
  return std::count_if(groups.begin(), groups.end(),
                       [](const DiceGroup& g) { return g.dice >= 2; }) >= 2;
}

CountingPlan stridedPlan(const std::vector<DiceGroup>& groups) {
  // A single die costs a strided sum, an addition and a multiplication per coefficient, or a pass
  // of running sums, two additions: the single dice go die by die after the strided sums.
  std::vector<DiceGroup> strided;
  std::vector<DiceGroup> single;
  for (const DiceGroup& g : groups) (g.dice >= 2 ? strided : single).push_back(g);
  // Fewer than two groups of several dice: the strided sums of one group are its power's
  // recurrence in another form, at about the same cost, but the power is formed as counts
  // directly, without a polynomial of limbs to copy.
  if (!stridedSumsApply(groups)) return runningPlan(groups);
  const double cost = stridedCost(strided, static_cast<double>(totalLimbs(strided)));
  CountingPlan plan;
  plan.steps.push_back(
      PlanStep{StepKind::kStrided, strided, polynomialLength(groups), totalLimbs(groups), cost});
  if (!single.empty()) {
    const double length = static_cast<double>(polynomialLength(strided));
    plan.steps.push_back(
        PlanStep{StepKind::kDice, single, 0, 0, diceCost(single, length, bitsOf(strided))});
  }
  return plan;
}

CountingPlan treePlan(const std::vector<DiceGroup>& groups) {
  if (groups.empty()) return dieByDiePlan(groups);
  // Each part: the steps that push it, and its groups.
  struct Part {
    std::vector<PlanStep> steps;
    std::vector<DiceGroup> groups;
    double size;  // bits of the packed polynomial, about
  };
  const auto sizeOf = [](const std::vector<DiceGroup>& g) {
    return static_cast<double>(polynomialLength(g)) * bitsOf(g);
  };
  std::vector<Part> parts;
  for (const DiceGroup& g : groups) {
    parts.push_back(
        Part{{powerStep({g}, polynomialLength({g}), totalLimbs({g}))}, {g}, sizeOf({g})});
  }
  const auto larger = [](const Part& x, const Part& y) { return x.size > y.size; };
  while (parts.size() > 1) {
    std::sort(parts.begin(), parts.end(), larger);
    Part b = std::move(parts.back());
    parts.pop_back();
    Part a = std::move(parts.back());
    parts.pop_back();
    std::vector<DiceGroup> both = a.groups;
    both.insert(both.end(), b.groups.begin(), b.groups.end());
    const double cost =
        productCost(static_cast<double>(polynomialLength(a.groups)), bitsOf(a.groups),
                    static_cast<double>(polynomialLength(b.groups)), bitsOf(b.groups));
    std::vector<PlanStep> steps = std::move(a.steps);
    steps.insert(steps.end(), b.steps.begin(), b.steps.end());
    steps.push_back(
        PlanStep{StepKind::kMultiply, {}, polynomialLength(both), totalLimbs(both), cost});
    parts.push_back(Part{std::move(steps), both, sizeOf(both)});
  }
  return CountingPlan{std::move(parts.front().steps), 0};
}

// The polynomial of a stack entry and its total, which sets the limbs of its running sums.
struct Entry {
  LimbPolynomial poly;
  Count total;
};

LimbPolynomial power(const PlanStep& step) {
  if (step.groups.size() == 1) {
    const DiceGroup g = step.groups[0];
    return toLimbPolynomial(equalDicePower(g.faces, g.dice), step.capacity, step.width);
  }
  LimbPolynomial poly(step.capacity, step.width);
  if (step.groups.size() > 1) jointPower(step.groups, poly);
  return poly;
}

void addDice(Entry& entry, const std::vector<DiceGroup>& groups) {
  for (size_t j = 0; j < groups.size(); ++j) {
    const DiceGroup& g = groups[j];
    for (int i = 0; i < g.dice; ++i) {
      mpz_mul_ui(entry.total.get_mpz_t(), entry.total.get_mpz_t(),
                 static_cast<unsigned long>(g.faces));
      const bool last = i + 1 == g.dice && j + 1 == groups.size();
      const int nextFaces = last ? 0 : i + 1 < g.dice ? g.faces : groups[j + 1].faces;
      addDie(entry.poly, g.faces, mpz_size(entry.total.get_mpz_t()), nextFaces);
    }
  }
}

}  // namespace

std::vector<DiceGroup> normalGroups(std::vector<DiceGroup> groups) {
  std::map<int, int> diceByFaces;
  for (const DiceGroup& g : groups) {
    if (g.faces >= 2 && g.dice >= 1) diceByFaces[g.faces] += g.dice;
  }
  std::vector<DiceGroup> normal;
  for (const auto& [faces, dice] : diceByFaces) normal.push_back(DiceGroup{faces, dice});
  return normal;
}

CountingPlan planWith(Strategy strategy, std::vector<DiceGroup> groups) {
  groups = normalGroups(std::move(groups));
  CountingPlan plan;
  switch (strategy) {
    case Strategy::kDieByDie:
      plan = dieByDiePlan(groups);
      break;
    case Strategy::kRunning:
      plan = runningPlan(groups);
      break;
    case Strategy::kTree:
      plan = treePlan(groups);
      break;
    case Strategy::kStrided:
      plan = stridedPlan(groups);
      break;
  }
  const double length = static_cast<double>(polynomialLength(groups));
  plan.cost = length * kCountNs;  // the result's big integers
  for (const PlanStep& step : plan.steps) plan.cost += step.cost;
  return plan;
}

CountingPlan planCount(const std::vector<DiceGroup>& groups) {
  CountingPlan best;
  bool first = true;
  for (Strategy strategy : kStrategies) {
    // Planning is not free (the running plan of a hundred groups takes a millisecond): the
    // strided plan is left out where it would be the running plan again.
    if (strategy == Strategy::kStrided && !stridedSumsApply(normalGroups(groups))) continue;
    CountingPlan plan = planWith(strategy, groups);
    if (first || plan.cost < best.cost) best = std::move(plan);
    first = false;
  }
  return best;
}

std::vector<Count> runPlan(const CountingPlan& plan) {
  // One power of one group is the result as it comes.
  if (plan.steps.size() == 1 && plan.steps[0].groups.size() == 1) {
    return equalDicePower(plan.steps[0].groups[0].faces, plan.steps[0].groups[0].dice);
  }
  std::vector<Entry> stack;
  for (const PlanStep& step : plan.steps) {
    switch (step.kind) {
      case StepKind::kPower:
        stack.push_back(Entry{power(step), outcomeTotal(step.groups)});
        break;
      case StepKind::kDice:
        addDice(stack.back(), step.groups);
        break;
      case StepKind::kStrided: {
        LimbPolynomial poly(step.capacity, step.width);
        stridedSumPower(step.groups, poly);
        stack.push_back(Entry{std::move(poly), outcomeTotal(step.groups)});
        break;
      }
      case StepKind::kMultiply: {
        Entry b = std::move(stack.back());
        stack.pop_back();
        Entry& a = stack.back();
        a.poly = multiplyLimbPolynomials(a.poly, b.poly, step.capacity, step.width);
        a.total *= b.total;
        break;
      }
    }
  }
  return stack.back().poly.toCounts();
}

}  // namespace dados
