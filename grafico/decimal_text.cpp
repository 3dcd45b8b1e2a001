#include "grafico/decimal_text.h"

#include <cmath>
#include <cstdlib>

namespace dados::grafico {
namespace {

// Exponents outside [kLowestFixedExponent, digits) are written in exponent form.
constexpr long kLowestFixedExponent = -4;
constexpr int kBase = 10;

// Everything is done on the numerator and denominator as whole numbers, never reduced: a chance
// of 1000d6 has numbers of thousands of bits, whose greatest common divisor costs more than the
// rest of a table row.

mpz_class powerOfTen(long exponent) {
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), kBase, static_cast<unsigned long>(exponent));
  return power;
}

// numerator · 10^shift and denominator, or numerator and denominator · 10^-shift.
struct Scaled {
  mpz_class numerator;
  mpz_class denominator;
};
Scaled scaledByTen(const mpz_class& numerator, const mpz_class& denominator, long shift) {
  if (shift >= 0) return {numerator * powerOfTen(shift), denominator};
  return {numerator, denominator * powerOfTen(-shift)};
}

// The whole number nearest to n / d, a tie to the even one. REQUIRES: n >= 0, d > 0.
mpz_class roundedHalfEven(const Scaled& x) {
  mpz_class whole;
  mpz_class rest;
  mpz_fdiv_qr(whole.get_mpz_t(), rest.get_mpz_t(), x.numerator.get_mpz_t(),
              x.denominator.get_mpz_t());
  rest <<= 1;
  const int side = cmp(rest, x.denominator);
  if (side > 0 || (side == 0 && mpz_odd_p(whole.get_mpz_t()))) ++whole;
  return whole;
}

// The exponent e with 10^e <= n / d < 10^(e+1), or one off: taken from the numbers' binary
// exponents and leading bits. REQUIRES: n > 0, d > 0.
long estimatedExponent(const mpz_class& numerator, const mpz_class& denominator) {
  long numeratorExponent = 0;
  long denominatorExponent = 0;
  const double numeratorLead = mpz_get_d_2exp(&numeratorExponent, numerator.get_mpz_t());
  const double denominatorLead = mpz_get_d_2exp(&denominatorExponent, denominator.get_mpz_t());
  return static_cast<long>(
      std::floor(std::log10(numeratorLead / denominatorLead) +
                 static_cast<double>(numeratorExponent - denominatorExponent) * std::log10(2.0)));
}

void dropTrailingZeros(std::string& text) {
  if (text.find('.') == std::string::npos) return;
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
}

// The digits of `whole` with a point before the last `decimals` of them.
std::string withPoint(const mpz_class& whole, int decimals) {
  std::string digits = whole.get_str();
  if (decimals == 0) return digits;
  if (digits.size() <= static_cast<size_t>(decimals)) {
    digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
  }
  digits.insert(digits.size() - static_cast<size_t>(decimals), 1, '.');
  return digits;
}

// The value's sign and magnitude as a numerator and a positive denominator.
struct Parts {
  bool negative;
  mpz_class numerator;
  mpz_class denominator;
};
Parts partsOf(const mpq_class& value) {
  const bool negative = (sgn(value.get_num()) < 0) != (sgn(value.get_den()) < 0);
  return {negative && sgn(value.get_num()) != 0, abs(value.get_num()), abs(value.get_den())};
}

}  // namespace

std::string significantText(const mpq_class& value, int digits) {
  const Parts parts = partsOf(value);
  if (sgn(parts.numerator) == 0) return "0";
  // One division mostly: a wrong estimate shows in the number of digits and is tried again. A
  // result of exactly 10^digits is the same text whichever way it came: a carry into one more
  // digit, or an estimate one too low with a value that rounds to that power.
  long exponent = estimatedExponent(parts.numerator, parts.denominator);
  const mpz_class lowest = powerOfTen(digits - 1);
  const mpz_class past = powerOfTen(digits);
  mpz_class scaled;
  while (true) {
    scaled =
        roundedHalfEven(scaledByTen(parts.numerator, parts.denominator, digits - 1 - exponent));
    if (scaled > past) {
      ++exponent;
    } else if (scaled < lowest) {
      --exponent;
    } else {
      break;
    }
  }
  if (scaled == past) {
    scaled = lowest;
    ++exponent;
  }
  std::string text;
  if (exponent < kLowestFixedExponent || exponent >= digits) {
    text = withPoint(scaled, digits - 1);
    dropTrailingZeros(text);
    const std::string power = std::to_string(std::labs(exponent));
    text += std::string(exponent < 0 ? "e-" : "e+") + (power.size() < 2 ? "0" : "") + power;
  } else if (exponent >= digits - 1) {
    text = scaled.get_str();
  } else {
    text = withPoint(scaled, static_cast<int>(digits - 1 - exponent));
    dropTrailingZeros(text);
  }
  return (parts.negative ? "-" : "") + text;
}

std::string fixedText(const mpq_class& value, int decimals) {
  const Parts parts = partsOf(value);
  const mpz_class scaled =
      roundedHalfEven(scaledByTen(parts.numerator, parts.denominator, decimals));
  std::string text = parts.negative && scaled != 0 ? "-" : "";
  return text += withPoint(scaled, decimals);
}

}  // namespace dados::grafico
