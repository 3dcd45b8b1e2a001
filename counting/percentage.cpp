#include "counting/percentage.h"

#include <algorithm>
#include <cmath>

#include "counting/uint128.h"

namespace dados {
namespace {

// Exponent of the least subnormal double, 2^-1074.
constexpr long kLeastExponent = -1074;
// Bits of a double's significand.
constexpr long kSignificandBits = 53;
// The exact path divides a·2^shift by b with shift = lb - la + kExactQuotientBits; as a / b lies
// in (2^(la - lb - 1), 2^(la - lb + 1)), the quotient lies in [2^65, 2^67): 66 or 67 bits. Any
// value from 54 would do: it leaves at least one bit below the 53 of the significand for the
// rounding bit, and the lower bits with the remainder tell a tie from a near-tie.
constexpr long kExactQuotientBits = 66;
// fastRatio's quotient decides the rounding unless its remainder is within this of the halfway
// point (the derivation is at fastRatio).
constexpr Uint128 kFastMargin = 3;

long bitLength(mpz_srcptr x) { return static_cast<long>(mpz_sizeinbase(x, 2)); }

// The top 64 bits of x > 0, left-aligned (bit 63 set); x's length is `length` bits.
uint64_t topBits(mpz_srcptr x, long length) {
  if (length <= 64) return static_cast<uint64_t>(mpz_getlimbn(x, 0)) << (64 - length);
  const long top = (length - 1) / 64;
  const long used = length - 64 * top;  // bits of the top limb, 1 .. 64
  const uint64_t high = mpz_getlimbn(x, top);
  if (used == 64) return high;
  const uint64_t low = mpz_getlimbn(x, top - 1);
  return (high << (64 - used)) | (low >> used);
}

// Rounding of q × 2^scale to the nearest double from 64-bit tops, or false when the tops cannot
// decide it.
//
// Why the margin is 3. Let α = a·2^(64 - la) and β = b·2^(64 - lb), reals in [2^63, 2^64), whose
// floors are the tops A and B. On q's scale the true quotient is T = α·2^64 / β. From A <= α < A +
// 1 and B <= β < B + 1: T - A·2^64/B < 2^64/B <= 2, and A·2^64/B - T <= A·2^64·(β - B)/(B·β) < 4.
// q = floor(A·2^64/B) is less than 1 below A·2^64/B, so q - 4 < T < q + 3. The rounding of q and
// that of T differ only when a halfway point H = q - rest + half lies between them or at T; when
// |rest - half| > 3, H <= q - 4 < T or H >= q + 4 > T, so both round alike (a length of q that
// differs from T's at 2^64 lies far from any halfway point). A margin of 2 is not enough: for
// a = 2^64 - 2^61 - 1019 and b = (2^63 + 2)·2^64 + 2^64 - 1, rest = half + 3 and T = q - 3.5.
bool fastRatio(mpz_srcptr a, long la, mpz_srcptr b, long lb, double& result) {
  const Uint128 q = (Uint128{topBits(a, la)} << 64) / topBits(b, lb);  // in (2^63, 2^65)
  const long scale = la - lb - 64;
  const long length = (q >> 64) != 0 ? 65 : 64;
  const long unit = std::max(length - 1 + scale - (kSignificandBits - 1), kLeastExponent);
  const long dropped = unit - scale;
  if (dropped >= 127) return false;
  const Uint128 half = Uint128{1} << (dropped - 1);
  const Uint128 rest = q & ((Uint128{1} << dropped) - 1);
  if (rest + kFastMargin >= half && rest <= half + kFastMargin) return false;
  const uint64_t rounded = static_cast<uint64_t>(q >> dropped) + (rest > half ? 1 : 0);
  result = std::ldexp(static_cast<double>(rounded), static_cast<int>(unit));
  return true;
}

double exactRatio(mpz_srcptr a, long la, mpz_srcptr b, long lb) {
  const long shift = lb - la + kExactQuotientBits;
  Count numerator(a);
  Count denominator(b);
  if (shift >= 0) {
    numerator <<= shift;
  } else {
    denominator <<= -shift;
  }
  Count q;
  Count r;
  mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), numerator.get_mpz_t(), denominator.get_mpz_t());
  const bool sticky = r != 0;
  const long length = bitLength(q.get_mpz_t());
  const long unit = std::max(length - 1 - shift - (kSignificandBits - 1), kLeastExponent);
  const long dropped = unit + shift;
  Count rounded = q >> dropped;
  const Count rest = q - (rounded << dropped);
  const Count half = Count(1) << (dropped - 1);
  const int side = cmp(rest, half);
  if (side > 0 || (side == 0 && (sticky || mpz_odd_p(rounded.get_mpz_t())))) ++rounded;
  return std::ldexp(rounded.get_d(), static_cast<int>(unit));
}

// True when x is at most kExactDoubleLimit, which is then its value as a double.
bool exactInDouble(mpz_srcptr x, double& value) {
  const size_t limbs = mpz_size(x);
  if (limbs > 1) return false;
  const uint64_t n = limbs == 0 ? 0 : mpz_getlimbn(x, 0);
  value = static_cast<double>(n);
  return n <= kExactDoubleLimit;
}

}  // namespace

double nearestRatio(mpz_srcptr a, mpz_srcptr b) {
  if (mpz_sgn(a) == 0) return 0.0;
  const long la = bitLength(a);
  const long lb = bitLength(b);
  // a / b < 2^(la - lb + 1), which rounds to 0 at or below 2^-1075.
  if (la - lb + 1 <= kLeastExponent - 1) return 0.0;
  double result = 0.0;
  if (fastRatio(a, la, b, lb, result)) return result;
  return exactRatio(a, la, b, lb);
}

double percentage(mpz_srcptr ways, mpz_srcptr total) {
  double exactWays = 0;
  double exactTotal = 0;
  if (exactInDouble(ways, exactWays) && exactInDouble(total, exactTotal)) {
    return exactWays / exactTotal * kPercent;
  }
  return nearestRatio(ways, total) * kPercent;
}

}  // namespace dados
