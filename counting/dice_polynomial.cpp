/*
 * Forms the coefficients of one power of equal dice up to the middle by a recurrence with exact
 * divisions, then copies the rest by symmetry. A roll of several groups does not pass through that
 * code: it is planned first, and the steps of the plan count it.
 */
#include "counting/dice_polynomial.h"

#include "counting/counting_plan.h"

namespace dados {

std::vector<Count> equalDicePower(int faces, int dice) {
  const long span = faces - 1;
  const long degree = span * dice;
  std::vector<Count> p(static_cast<size_t>(degree + 1));
  p[0] = 1;
  // One-sided dice or no dice at all: the polynomial is 1.
  if (degree == 0) return p;
  if (span == 1) {
    // Coins: the binomial coefficients, p(k) = p(k-1)·(dice - k + 1) / k.
    for (long k = 1; k <= dice / 2; ++k) {
      // Multiply before dividing: only the product is sure to be a multiple of k. For 4 coins,
      // p(2) = 4·3 / 2 = 6.
      mpz_mul_ui(p[k].get_mpz_t(), p[k - 1].get_mpz_t(), static_cast<unsigned long>(dice - k + 1));
      mpz_divexact_ui(p[k].get_mpz_t(), p[k].get_mpz_t(), static_cast<unsigned long>(k));
    }
    for (long k = dice / 2 + 1; k <= dice; ++k) p[k] = p[dice - k];
    return p;
  }
  // For coefficient k: window = p(k-1) + ... + p(k-span), weighted = 1·p(k-1) + ... +
  // span·p(k-span); then k·p(k) = (dice + 1)·weighted - k·window.
  Count window = 1;
  Count weighted = 1;
  Count term;
  const unsigned long diceAndOne = static_cast<unsigned long>(dice) + 1;
  const unsigned long spanAndOne = static_cast<unsigned long>(span) + 1;
  const long half = degree / 2;
  for (long k = 1; k <= half; ++k) {
    const unsigned long uk = static_cast<unsigned long>(k);
    mpz_mul_ui(term.get_mpz_t(), weighted.get_mpz_t(), diceAndOne);
    mpz_submul_ui(term.get_mpz_t(), window.get_mpz_t(), uk);
    mpz_divexact_ui(p[k].get_mpz_t(), term.get_mpz_t(), uk);
    // Slide both sums on to coefficient k + 1.
    mpz_add(weighted.get_mpz_t(), weighted.get_mpz_t(), window.get_mpz_t());
    mpz_add(weighted.get_mpz_t(), weighted.get_mpz_t(), p[k].get_mpz_t());
    mpz_add(window.get_mpz_t(), window.get_mpz_t(), p[k].get_mpz_t());
    if (k >= span) {
      mpz_submul_ui(weighted.get_mpz_t(), p[k - span].get_mpz_t(), spanAndOne);
      mpz_sub(window.get_mpz_t(), window.get_mpz_t(), p[k - span].get_mpz_t());
    }
  }
  for (long k = half + 1; k <= degree; ++k) p[k] = p[degree - k];
  return p;
}

std::vector<Count> countDiceGroups(std::vector<DiceGroup> groups) {
  return runPlan(planCount(groups));
}

}  // namespace dados
