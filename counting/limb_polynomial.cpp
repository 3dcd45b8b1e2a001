#include "counting/limb_polynomial.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "counting/uint128.h"

namespace dados {
namespace {

// Limbs of the accumulator beyond its operands: a sum of fewer than 2^64 products of one limb.
constexpr size_t kAccumulatorGuardLimbs = 2;
// Every multiplier of jointPower is below this.
constexpr Uint128 kLimbLimit = Uint128{1} << GMP_NUMB_BITS;

size_t bitLength(const mp_limb_t* x, size_t width) {
  const size_t used = usedLimbs(x, width);
  if (used == 0) return 0;
  return (used - 1) * GMP_NUMB_BITS +
         (GMP_NUMB_BITS - static_cast<size_t>(__builtin_clzll(x[used - 1])));
}

size_t widestCoefficient(const LimbPolynomial& poly) {
  size_t widest = 0;
  for (size_t k = 0; k < poly.length(); ++k) {
    widest = std::max(widest, bitLength(poly.coefficient(k), poly.width()));
  }
  return widest;
}

// Coefficients of the product of one die of each group, or an empty vector when one of them
// reaches `cap`. Each die is one pass of running sums.
std::vector<Uint128> productOfDice(const std::vector<DiceGroup>& groups, Uint128 cap) {
  std::vector<Uint128> product{1};
  for (const DiceGroup& group : groups) {
    const size_t faces = static_cast<size_t>(group.faces);
    std::vector<Uint128> next(product.size() + faces - 1);
    Uint128 window = 0;
    for (size_t k = 0; k < next.size(); ++k) {
      if (k < product.size()) window += product[k];
      if (k >= faces) window -= product[k - faces];
      if (window >= cap) return {};
      next[k] = window;
    }
    product.swap(next);
  }
  return product;
}

// G and H of the recurrence of jointPower, or false when a coefficient reaches 2^64.
bool recurrencePolynomials(const std::vector<DiceGroup>& groups, std::vector<Uint128>& g,
                           std::vector<Uint128>& h) {
  g = productOfDice(groups, kLimbLimit);
  if (g.empty()) return false;
  h.assign(g.size() - 1, 0);
  std::vector<Uint128> others;
  std::vector<Uint128> term;
  for (const DiceGroup& group : groups) {
    const auto faces = static_cast<size_t>(group.faces);
    // G over one die of the group: G·(1 - x)/(1 - x^faces), differences and then strided sums,
    // where forming the product of the other dice again would take a pass per die. Arithmetic
    // modulo 2^128 is exact: every true value fits, whatever the signs on the way.
    others.assign(g.size() - (faces - 1), 0);
    for (size_t k = 0; k < others.size(); ++k) {
      others[k] = g[k] - (k > 0 ? g[k - 1] : 0) + (k >= faces ? others[k - faces] : 0);
    }
    // dice · g' · others, with g' = 1 + 2x + ... + (faces - 1)·x^(faces - 2)
    // = (1 - faces·x^(faces - 1) + (faces - 1)·x^faces) / (1 - x)^2: three terms, then two
    // passes of running sums.
    term.assign(h.size(), 0);
    for (size_t k = 0; k < term.size(); ++k) {
      if (k < others.size()) term[k] += others[k];
      if (k >= faces - 1 && k - (faces - 1) < others.size()) {
        term[k] -= faces * others[k - (faces - 1)];
      }
      if (k >= faces && k - faces < others.size()) term[k] += (faces - 1) * others[k - faces];
    }
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t k = 1; k < term.size(); ++k) term[k] += term[k - 1];
    }
    const auto dice = static_cast<Uint128>(group.dice);
    for (size_t k = 0; k < h.size(); ++k) {
      h[k] += dice * term[k];
      if (h[k] >= kLimbLimit) return false;
    }
  }
  return true;
}

// G and H of the recurrence of jointPower, or false when a coefficient of them or a multiplier
// h(j) - g(j + 1)·(k - j), for k up to the middle, reaches 2^64.
bool oneLimbRecurrence(const std::vector<DiceGroup>& groups, std::vector<Uint128>& g,
                       std::vector<Uint128>& h) {
  if (!recurrencePolynomials(groups, g, h)) return false;
  const Uint128 middle = (polynomialLength(groups) - 1) / 2;
  for (size_t j = 0; j < h.size(); ++j) {
    if (g[j + 1] * middle >= kLimbLimit) return false;
  }
  return true;
}

}  // namespace

size_t usedLimbs(const mp_limb_t* x, size_t width) {
  while (width > 0 && x[width - 1] == 0) --width;
  return width;
}

void mirrorUpperHalf(LimbPolynomial& poly, size_t limbs, size_t upTo) {
  const size_t last = poly.length() - 1;
  for (size_t k = last / 2 + 1; k <= std::min(last, upTo); ++k) {
    mpn_copyi(poly.coefficient(k), poly.coefficient(last - k), static_cast<mp_size_t>(limbs));
  }
}

bool isOneWithRoomFor(const LimbPolynomial& poly, const std::vector<DiceGroup>& groups) {
  const mp_limb_t* one = poly.coefficient(0);
  const bool isOne =
      poly.length() == 1 && one[0] == 1 &&
      (poly.width() == 1 || mpn_zero_p(one + 1, static_cast<mp_size_t>(poly.width() - 1)));
  return isOne && poly.capacity() >= polynomialLength(groups) && poly.width() >= totalLimbs(groups);
}

LimbPolynomial::LimbPolynomial(size_t capacity, size_t width)
    : capacity_(capacity), width_(width), limbs_(new mp_limb_t[capacity * width]) {
  mpn_zero(limbs_.get(), static_cast<mp_size_t>(width));
  limbs_[0] = 1;
}

void LimbPolynomial::resize(size_t length) {
  if (length > length_) {
    mpn_zero(limbs_.get() + length_ * width_, static_cast<mp_size_t>((length - length_) * width_));
  }
  length_ = length;
}

std::vector<Count> LimbPolynomial::toCounts() const {
  std::vector<Count> counts(length_);
  for (size_t k = 0; k < length_; ++k) {
    const mp_limb_t* from = coefficient(k);
    const size_t used = usedLimbs(from, width_);
    if (used == 0) continue;
    mpz_ptr to = counts[k].get_mpz_t();
    std::memcpy(mpz_limbs_write(to, static_cast<mp_size_t>(used)), from, used * sizeof(mp_limb_t));
    mpz_limbs_finish(to, static_cast<mp_size_t>(used));
  }
  return counts;
}

Count outcomeTotal(const std::vector<DiceGroup>& groups) {
  Count total = 1;
  Count power;
  for (const DiceGroup& g : groups) {
    mpz_ui_pow_ui(power.get_mpz_t(), static_cast<unsigned long>(g.faces),
                  static_cast<unsigned long>(g.dice));
    total *= power;
  }
  return total;
}

size_t totalLimbs(const std::vector<DiceGroup>& groups) {
  return mpz_size(outcomeTotal(groups).get_mpz_t());
}

size_t polynomialLength(const std::vector<DiceGroup>& groups) {
  size_t length = 1;
  for (const DiceGroup& g : groups) {
    length += static_cast<size_t>(g.dice) * static_cast<size_t>(g.faces - 1);
  }
  return length;
}

LimbPolynomial toLimbPolynomial(const std::vector<Count>& coefficients, size_t capacity,
                                size_t width) {
  LimbPolynomial poly(capacity, width);
  poly.resize(coefficients.size());
  poly.coefficient(0)[0] = 0;  // the polynomial 1 becomes all zeros
  for (size_t k = 0; k < coefficients.size(); ++k) {
    const mpz_srcptr c = coefficients[k].get_mpz_t();
    std::memcpy(poly.coefficient(k), mpz_limbs_read(c), mpz_size(c) * sizeof(mp_limb_t));
  }
  return poly;
}

void addDie(LimbPolynomial& poly, int faces, size_t usedLimbs, int nextFaces) {
  if (faces <= 1) return;
  const size_t f = static_cast<size_t>(faces);
  poly.resize(poly.length() + f - 1);
  const auto n = static_cast<mp_size_t>(usedLimbs);
  // The product is symmetric: only coefficients 0 .. middle are formed. First the running sums
  // s(k) = poly(0) + ... + poly(k), then poly(k) = s(k) - s(k - faces), from the top down so that
  // s(k - faces) is still there.
  const size_t middle = (poly.length() - 1) / 2;
  for (size_t k = 1; k <= middle; ++k) {
    mpn_add_n(poly.coefficient(k), poly.coefficient(k), poly.coefficient(k - 1), n);
  }
  for (size_t k = middle; k >= f; --k) {
    mpn_sub_n(poly.coefficient(k), poly.coefficient(k), poly.coefficient(k - f), n);
  }
  // A next die reads up to its product's middle; the rest of the upper half would be copied only
  // to be formed again.
  const size_t next = static_cast<size_t>(nextFaces);
  mirrorUpperHalf(poly, usedLimbs, nextFaces > 1 ? (poly.length() + next - 2) / 2 : SIZE_MAX);
}

bool jointRecurrenceFits(const std::vector<DiceGroup>& groups) {
  std::vector<Uint128> g;
  std::vector<Uint128> h;
  return oneLimbRecurrence(groups, g, h);
}

void jointPower(const std::vector<DiceGroup>& groups, LimbPolynomial& poly) {
  std::vector<Uint128> g;
  std::vector<Uint128> h;
  // A multiplier cut to one limb would give wrong counts, and wrong widths in use would reach past
  // the polynomial's room.
  if (!oneLimbRecurrence(groups, g, h)) {
    throw std::logic_error("jointPower: a multiplier of the recurrence does not fit one limb");
  }
  if (!isOneWithRoomFor(poly, groups)) {
    throw std::logic_error("jointPower: the polynomial is not 1 with room for the product");
  }
  const size_t length = polynomialLength(groups);
  const size_t middle = (length - 1) / 2;
  const size_t width = poly.width();
  poly.resize(length);
  // Limbs in use of each coefficient formed so far; up to the middle they never shrink.
  std::vector<size_t> used(middle + 1);
  used[0] = 1;
  // (k + 1)·p(k + 1) = sum over j of (h(j) - g(j + 1)·(k - j))·p(k - j). The accumulator is taken
  // modulo 2^(64·limbs): terms of either sign go in as they come, and the final sum is the true
  // one.
  std::vector<mp_limb_t> sum(width + kAccumulatorGuardLimbs);
  for (size_t k = 0; k < middle; ++k) {
    const size_t limbs = used[k] + kAccumulatorGuardLimbs;
    mpn_zero(sum.data(), static_cast<mp_size_t>(limbs));
    const size_t terms = std::min(h.size(), k + 1);
    for (size_t j = 0; j < terms; ++j) {
      const Uint128 minus = g[j + 1] * (k - j);
      const bool negative = minus > h[j];
      const auto multiplier = static_cast<mp_limb_t>(negative ? minus - h[j] : h[j] - minus);
      if (multiplier == 0) continue;
      const mp_limb_t* term = poly.coefficient(k - j);
      const auto n = static_cast<mp_size_t>(used[k - j]);
      const auto rest = static_cast<mp_size_t>(limbs) - n;
      if (negative) {
        const mp_limb_t borrow = mpn_submul_1(sum.data(), term, n, multiplier);
        mpn_sub_1(sum.data() + n, sum.data() + n, rest, borrow);
      } else {
        const mp_limb_t carry = mpn_addmul_1(sum.data(), term, n, multiplier);
        mpn_add_1(sum.data() + n, sum.data() + n, rest, carry);
      }
    }
    mpn_divexact_1(sum.data(), sum.data(), static_cast<mp_size_t>(limbs), k + 1);
    used[k + 1] = usedLimbs(sum.data(), limbs);
    mpn_copyi(poly.coefficient(k + 1), sum.data(), static_cast<mp_size_t>(used[k + 1]));
  }
  mirrorUpperHalf(poly, used[middle]);
}

LimbPolynomial multiplyLimbPolynomials(const LimbPolynomial& a, const LimbPolynomial& b,
                                       size_t capacity, size_t width) {
  // A product coefficient is a sum of at most min(|a|, |b|) products, so it fits `slot` limbs and
  // the packed product has no carries between slots.
  const size_t terms = std::min(a.length(), b.length());
  const size_t bits =
      widestCoefficient(a) + widestCoefficient(b) +
      static_cast<size_t>(std::numeric_limits<size_t>::digits - __builtin_clzll(terms));
  const size_t slot = bits / GMP_NUMB_BITS + 1;
  const auto pack = [slot](const LimbPolynomial& poly, Count& packed) {
    const size_t limbs = poly.length() * slot;
    mp_limb_t* out = mpz_limbs_write(packed.get_mpz_t(), static_cast<mp_size_t>(limbs));
    std::memset(out, 0, limbs * sizeof(mp_limb_t));
    const size_t copied = std::min(slot, poly.width());
    for (size_t k = 0; k < poly.length(); ++k) {
      mpn_copyi(out + k * slot, poly.coefficient(k), static_cast<mp_size_t>(copied));
    }
    mpz_limbs_finish(packed.get_mpz_t(), static_cast<mp_size_t>(limbs));
  };
  Count product;
  {
    Count packedA;
    Count packedB;
    pack(a, packedA);
    pack(b, packedB);
    mpz_mul(product.get_mpz_t(), packedA.get_mpz_t(), packedB.get_mpz_t());
  }
  LimbPolynomial result(capacity, width);
  result.resize(a.length() + b.length() - 1);
  result.coefficient(0)[0] = 0;
  const mp_limb_t* limbs = mpz_limbs_read(product.get_mpz_t());
  const size_t available = mpz_size(product.get_mpz_t());
  for (size_t k = 0; k < result.length() && k * slot < available; ++k) {
    const size_t count = std::min({slot, width, available - k * slot});
    mpn_copyi(result.coefficient(k), limbs + k * slot, static_cast<mp_size_t>(count));
  }
  return result;
}

}  // namespace dados
