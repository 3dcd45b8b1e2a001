#include "counting/dice_polynomial.h"

#include <algorithm>
#include <cstring>

namespace dados {
namespace {

size_t bitLength(const Count& x) { return sgn(x) == 0 ? 0 : mpz_sizeinbase(x.get_mpz_t(), 2); }

size_t widestCoefficient(const std::vector<Count>& poly) {
  size_t widest = 0;
  for (const Count& c : poly) widest = std::max(widest, bitLength(c));
  return widest;
}

// `poly` as one integer: coefficient i in the limbs i·slot .. i·slot + slot - 1.
void pack(const std::vector<Count>& poly, size_t slot, Count& packed) {
  const size_t limbs = poly.size() * slot;
  mp_limb_t* out = mpz_limbs_write(packed.get_mpz_t(), static_cast<mp_size_t>(limbs));
  std::memset(out, 0, limbs * sizeof(mp_limb_t));
  for (size_t i = 0; i < poly.size(); ++i) {
    const mpz_srcptr c = poly[i].get_mpz_t();
    std::memcpy(out + i * slot, mpz_limbs_read(c), mpz_size(c) * sizeof(mp_limb_t));
  }
  mpz_limbs_finish(packed.get_mpz_t(), static_cast<mp_size_t>(limbs));
}

}  // namespace

std::vector<Count> equalDicePower(int faces, int dice) {
  const long span = faces - 1;
  const long degree = span * dice;
  std::vector<Count> p(static_cast<size_t>(degree + 1));
  p[0] = 1;
  if (degree == 0) return p;
  if (span == 1) {
    // Coins: the binomial coefficients, p(k) = p(k-1)·(dice - k + 1) / k.
    for (long k = 1; k <= dice / 2; ++k) {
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

void convolveDie(std::vector<Count>& poly, int faces, std::vector<Count>& scratch) {
  if (faces == 1) return;
  const size_t length = poly.size();
  const size_t f = static_cast<size_t>(faces);
  const size_t grown = length + f - 1;
  scratch.resize(grown);
  // window = poly(k) + poly(k-1) + ... + poly(k-faces+1)
  Count window;
  for (size_t k = 0; k < grown; ++k) {
    if (k < length) mpz_add(window.get_mpz_t(), window.get_mpz_t(), poly[k].get_mpz_t());
    if (k >= f && k - f < length) {
      mpz_sub(window.get_mpz_t(), window.get_mpz_t(), poly[k - f].get_mpz_t());
    }
    mpz_set(scratch[k].get_mpz_t(), window.get_mpz_t());
  }
  poly.swap(scratch);
}

std::vector<Count> multiplyPolynomials(const std::vector<Count>& a, const std::vector<Count>& b) {
  // A product coefficient is a sum of at most min(|a|, |b|) products, so it fits `slot` limbs and
  // the packed product has no carries between slots.
  const size_t terms = std::min(a.size(), b.size());
  const size_t bits = widestCoefficient(a) + widestCoefficient(b) +
                      static_cast<size_t>(mpz_sizeinbase(Count(terms).get_mpz_t(), 2));
  const size_t slot = bits / GMP_NUMB_BITS + 1;
  Count packedA;
  Count packedB;
  pack(a, slot, packedA);
  pack(b, slot, packedB);
  Count product = packedA * packedB;
  std::vector<Count> result(a.size() + b.size() - 1);
  const mp_limb_t* limbs = mpz_limbs_read(product.get_mpz_t());
  const size_t used = mpz_size(product.get_mpz_t());
  for (size_t k = 0; k < result.size() && k * slot < used; ++k) {
    const size_t count = std::min(slot, used - k * slot);
    mp_limb_t* out = mpz_limbs_write(result[k].get_mpz_t(), static_cast<mp_size_t>(count));
    std::memcpy(out, limbs + k * slot, count * sizeof(mp_limb_t));
    mpz_limbs_finish(result[k].get_mpz_t(), static_cast<mp_size_t>(count));
  }
  return result;
}

std::vector<Count> countDiceGroups(std::vector<DiceGroup> groups) {
  std::erase_if(groups, [](const DiceGroup& g) { return g.faces == 1 || g.dice == 0; });
  // Smaller dice first keeps the die-by-die passes short.
  std::sort(groups.begin(), groups.end(),
            [](const DiceGroup& x, const DiceGroup& y) { return x.faces < y.faces; });
  std::vector<Count> poly{Count(1)};
  const auto largest =
      std::max_element(groups.begin(), groups.end(),
                       [](const DiceGroup& x, const DiceGroup& y) { return x.dice < y.dice; });
  if (largest != groups.end() && largest->dice >= 2) {
    poly = equalDicePower(largest->faces, largest->dice);
    groups.erase(largest);
  }
  std::vector<Count> scratch;
  for (const DiceGroup& group : groups) {
    if (group.dice <= kDieByDieGroupLimit) {
      for (int i = 0; i < group.dice; ++i) convolveDie(poly, group.faces, scratch);
    } else {
      poly = multiplyPolynomials(poly, equalDicePower(group.faces, group.dice));
    }
  }
  return poly;
}

}  // namespace dados
