/*
 * Counts, in exact integers, the ways a roll reaches each total, and derives chances, running sums
 * and a summary from them. Plain dice are counted together; pools, kept groups and exploding dice
 * are then multiplied in as polynomials whose index is the distance from the lowest total.
 * Exploding totals have no end, so their counts are cut to a window and the outcomes outside it
 * are held in `below` or `above`. Running sums and percentiles take these in, so that shares
 * remain those of all outcomes.
 */
#include "grafico/distribution.h"

#include <algorithm>
#include <map>

#include "counting/dice_polynomial.h"
#include "grafico/exploding_die.h"
#include "grafico/keep_drop.h"
#include "grafico/success_pool.h"

namespace dados::grafico {
namespace {

constexpr int kHalf = 50;
constexpr int kLowPoint = 5;
constexpr int kHighPoint = 95;
constexpr int kMeanDivisor = 2;
constexpr int kVarianceDivisor = 12;

// The smallest total whose chance of that total or less is at least percent / 100.
int64_t pointAt(const Distribution& distribution, int percent) {
  // Both sides are multiplied out, so no fraction is needed: for d20 and 5%, 1 · 100 >= 20 · 5
  // holds at the first total.
  const Count needed = distribution.outcomes * percent;
  Count below = distribution.below;
  for (size_t k = 0; k < distribution.ways.size(); ++k) {
    below += distribution.ways[k];
    if (below * kPercentScale >= needed) return distribution.lowest + static_cast<int64_t>(k);
  }
  // Reached when the wanted share lies in the part cut off above: the last total kept stands in
  // for it.
  return distribution.lowest + static_cast<int64_t>(distribution.ways.size()) - 1;
}

Count sumOf(const std::vector<Count>& ways) {
  Count sum = 0;
  for (const Count& w : ways) sum += w;
  return sum;
}

// The product of two count polynomials, packed into one big integer each.
std::vector<Count> convolve(const std::vector<Count>& a, const std::vector<Count>& b) {
  if (a.size() == 1 || b.size() == 1) {  // a lone term: a product by one number, not packed
    const Count& factor = a.size() == 1 ? a[0] : b[0];
    std::vector<Count> product = a.size() == 1 ? b : a;
    if (factor != 1) {
      for (Count& c : product) c *= factor;
    }
    return product;
  }
  // No coefficient of the product can exceed the product of both sums, so a width that holds this
  // number keeps neighbours from carrying into each other.
  const Count total = sumOf(a) * sumOf(b);
  const size_t width = std::max<size_t>(1, mpz_size(total.get_mpz_t()));
  const size_t capacity = a.size() + b.size() - 1;
  return multiplyLimbPolynomials(toLimbPolynomial(a, a.size(), width),
                                 toLimbPolynomial(b, b.size(), width), capacity, width)
      .toCounts();
}

// The counts of a term that is neither a sum nor exploding, from its lowest value up.
std::vector<Count> termCounts(const DiceTerm& term) {
  if (isPool(term)) return successCounts(term.count, term.faces, successFaces(term));
  return keepsHighest(term) ? keepHighestCounts(term.count, term.faces, keptDice(term))
                            : keepLowestCounts(term.count, term.faces, keptDice(term));
}

Roll negated(Roll roll) {
  for (DiceTerm& term : roll.terms) term.subtracted = !term.subtracted;
  roll.constant = -roll.constant;
  return roll;
}

// The distribution of -X from that of X.
Distribution mirrored(Distribution distribution) {
  // The old last total, negated, becomes the lowest: 4 counts from 3 cover 3 to 6, and mirrored
  // they start at -6.
  distribution.lowest = -(distribution.lowest + static_cast<int64_t>(distribution.ways.size()) - 1);
  std::reverse(distribution.ways.begin(), distribution.ways.end());
  mpz_swap(distribution.below.get_mpz_t(), distribution.above.get_mpz_t());
  return distribution;
}

struct Moments {
  mpq_class mean;
  mpq_class variance;
};

mpq_class fraction(const mpz_class& numerator, const mpz_class& denominator) {
  mpq_class q(numerator, denominator);
  q.canonicalize();
  return q;
}

// The moments of the values lowest + k, each ways[k] times out of the sum of `ways`.
Moments momentsOfCounts(int64_t lowest, const std::vector<Count>& ways) {
  Count outcomes = 0;
  Count sum = 0;
  Count squares = 0;
  for (size_t k = 0; k < ways.size(); ++k) {
    // Works on offsets from the lowest value; a shift changes the mean alone, so `lowest` is added
    // only there. Counts 1, 2, 1 from 4 give a mean of 4/4 + 4 = 5 and a variance of 6/4 - 1 =
    // 1/2.
    const Count value = static_cast<long>(k);
    outcomes += ways[k];
    sum += ways[k] * value;
    squares += ways[k] * value * value;
  }
  const mpq_class mean = fraction(sum, outcomes);
  return {mean + lowest, fraction(squares, outcomes) - mean * mean};
}

// A term's moments before its sign.
Moments termMoments(const DiceTerm& term) {
  const mpz_class count = static_cast<long>(term.count);
  const mpz_class faces = static_cast<long>(term.faces);
  switch (term.rule) {
    case DiceRule::kSum:
      return {fraction(count * (faces + 1), kMeanDivisor),
              fraction(count * (faces * faces - 1), kVarianceDivisor)};
    case DiceRule::kAtLeast:
    case DiceRule::kAtMost: {
      // Each die succeeds with chance p = successes / faces, so the number of successes is
      // binomial: mean n · p, variance n · p · (1 - p).
      const mpz_class successes = static_cast<long>(successFaces(term));
      return {fraction(count * successes, faces),
              fraction(count * successes * (faces - successes), faces * faces)};
    }
    case DiceRule::kExploding:
      return {explodingMean(term.faces) * mpq_class(count),
              explodingVariance(term.faces) * mpq_class(count)};
    default:
      // A kept group is lowest when each kept die shows 1, hence the start at keptDice.
      return momentsOfCounts(keptDice(term), termCounts(term));
  }
}

}  // namespace

Distribution distributionOf(const Roll& roll) {
  // The code below puts the cut-off part in `above` alone, so a roll whose exploding dice are
  // subtracted is counted with every sign flipped and then mirrored.
  if (explodingSubtracted(roll)) return mirrored(distributionOf(negated(roll)));
  // Only the number of faces shapes a sum's counts; signs only move them.
  std::map<int64_t, int64_t> diceByFaces;
  for (const DiceTerm& term : roll.terms) {
    if (term.rule == DiceRule::kSum) diceByFaces[term.faces] += term.count;
  }
  std::vector<DiceGroup> groups;
  for (const auto& [faces, dice] : diceByFaces) {
    groups.push_back(DiceGroup{static_cast<int>(faces), static_cast<int>(dice)});
  }
  std::vector<Count> ways = countDiceGroups(groups);
  for (const DiceTerm& term : roll.terms) {
    if (term.rule == DiceRule::kSum || term.rule == DiceRule::kExploding) continue;
    std::vector<Count> counts = termCounts(term);
    // Unlike those of plain dice, these counts need not be symmetric, so a subtracted term has to
    // run from its highest value down.
    if (term.subtracted) std::reverse(counts.begin(), counts.end());
    ways = convolve(ways, counts);
  }
  Count outcomes = sumOf(ways);
  Distribution distribution{lowestTotal(roll), {}, 0};
  const std::vector<DiceGroup> exploding = explodingGroups(roll);
  if (!exploding.empty()) {
    const auto window = static_cast<size_t>(totalsCount(roll));
    ExplodingCounts counts = explodingCounts(exploding, window);
    ways = convolve(ways, counts.ways);
    // The exploding counts end at the window, so past it the product lacks some of its terms.
    // Within it, index m needs only indexes up to m of both factors and is complete.
    ways.resize(window);
    outcomes *= counts.outcomes;
    // All outcomes that fell outside the window; right only once `outcomes` includes the exploding
    // dice.
    distribution.above = outcomes - sumOf(ways);
  }
  distribution.ways = std::move(ways);
  distribution.outcomes = std::move(outcomes);
  return distribution;
}

mpq_class percentOf(const Count& ways, const Count& outcomes) {
  mpq_class percent(ways * kPercentScale, outcomes);
  percent.canonicalize();
  return percent;
}

std::vector<Count> waysAtLeast(const Distribution& distribution) {
  std::vector<Count> atLeast(distribution.ways.size());
  // Outcomes past the last kept total are also "or more", so the running sum starts with them.
  Count sum = distribution.above;
  for (size_t k = atLeast.size(); k-- > 0;) {
    sum += distribution.ways[k];
    atLeast[k] = sum;
  }
  return atLeast;
}

std::vector<Count> waysAtMost(const Distribution& distribution) {
  std::vector<Count> atMost(distribution.ways.size());
  Count sum = distribution.below;
  for (size_t k = 0; k < atMost.size(); ++k) {
    sum += distribution.ways[k];
    atMost[k] = sum;
  }
  return atMost;
}

std::vector<Count> waysInView(const Distribution& distribution, ChanceView view) {
  switch (view) {
    case ChanceView::kEach:
      return distribution.ways;
    case ChanceView::kAtLeast:
      return waysAtLeast(distribution);
    case ChanceView::kAtMost:
      return waysAtMost(distribution);
  }
  return distribution.ways;
}

RollSummary summarize(const Roll& roll, const Distribution& distribution) {
  // With a part cut off, the counts would give the moments of the window alone, so the terms' own
  // moments are added up instead.
  const bool exact = sgn(distribution.below) == 0 && sgn(distribution.above) == 0;
  const bool kept = std::any_of(roll.terms.begin(), roll.terms.end(), keepsSome);
  mpq_class mean = roll.constant;
  mpq_class variance = 0;
  if (kept && exact) {
    // A kept group has no closed moments; the counts of the whole roll are at hand.
    const Moments moments = momentsOfCounts(distribution.lowest, distribution.ways);
    mean = moments.mean;
    variance = moments.variance;
  } else {
    for (const DiceTerm& term : roll.terms) {
      const Moments moments = termMoments(term);
      mean += term.subtracted ? mpq_class(-moments.mean) : moments.mean;
      // The terms are independent, so their variances add whatever their sign.
      variance += moments.variance;
    }
  }
  const int64_t last = distribution.lowest + static_cast<int64_t>(distribution.ways.size()) - 1;
  // At most one end is open: the lower one for subtracted exploding dice, the upper one for added
  // ones.
  const bool explodes = !explodingGroups(roll).empty();
  return RollSummary{mean,
                     variance,
                     distribution.lowest,
                     last,
                     pointAt(distribution, kHalf),
                     pointAt(distribution, kLowPoint),
                     pointAt(distribution, kHighPoint),
                     explodes && explodingSubtracted(roll),
                     explodes && !explodingSubtracted(roll)};
}

mpq_class standardDeviation(const mpq_class& variance) {
  // sqrt(p / q) = sqrt(p · q · 4^k) / (q · 2^k), the root taken in whole numbers.
  mpz_class scaled = variance.get_num() * variance.get_den();
  // Twice the bits, as the root halves them. mpz_sqrt rounds down, so the result is never above
  // the true root. For 1/4, sqrt(1 · 4 · 4^k) = 2 · 2^k, and over 4 · 2^k that is 1/2.
  scaled <<= 2 * kRootBits;
  mpz_class root;
  mpz_sqrt(root.get_mpz_t(), scaled.get_mpz_t());
  mpz_class denominator = variance.get_den();
  denominator <<= kRootBits;
  mpq_class result(root, denominator);
  result.canonicalize();
  return result;
}

}  // namespace dados::grafico
