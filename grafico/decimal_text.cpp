#include "grafico/decimal_text.h"

#include <cstdlib>

namespace dados::grafico {
namespace {

// Exponents outside [kLowestFixedExponent, digits) are written in exponent form.
constexpr long kLowestFixedExponent = -4;
constexpr int kBase = 10;

mpq_class powerOfTen(long exponent) {
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), kBase, static_cast<unsigned long>(std::labs(exponent)));
  return exponent >= 0 ? mpq_class(power) : mpq_class(1, power);
}

// The whole number nearest to x >= 0, a tie to the even one.
mpz_class roundedHalfEven(const mpq_class& x) {
  mpz_class whole;
  mpz_class rest;
  mpz_fdiv_qr(whole.get_mpz_t(), rest.get_mpz_t(), x.get_num_mpz_t(), x.get_den_mpz_t());
  const int side = cmp(mpz_class(rest * 2), x.get_den());
  if (side > 0 || (side == 0 && mpz_odd_p(whole.get_mpz_t()))) ++whole;
  return whole;
}

// The exponent e with 10^e <= x < 10^(e+1). REQUIRES: x > 0.
long decimalExponent(const mpq_class& x) {
  long exponent = static_cast<long>(mpz_sizeinbase(x.get_num_mpz_t(), kBase)) -
                  static_cast<long>(mpz_sizeinbase(x.get_den_mpz_t(), kBase));
  while (powerOfTen(exponent) > x) --exponent;
  while (powerOfTen(exponent + 1) <= x) ++exponent;
  return exponent;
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
  digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
  return digits;
}

}  // namespace

std::string significantText(const mpq_class& value, int digits) {
  mpq_class magnitude = abs(value);
  magnitude.canonicalize();
  if (sgn(magnitude) == 0) return "0";
  const std::string sign = sgn(value) < 0 ? "-" : "";
  long exponent = decimalExponent(magnitude);
  mpz_class scaled = roundedHalfEven(magnitude * powerOfTen(digits - 1 - exponent));
  if (scaled == powerOfTen(digits)) {  // rounded up to one more digit
    scaled /= kBase;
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
  return sign + text;
}

std::string fixedText(const mpq_class& value, int decimals) {
  mpq_class magnitude = abs(value);
  magnitude.canonicalize();
  const mpz_class scaled = roundedHalfEven(magnitude * powerOfTen(decimals));
  return (sgn(value) < 0 && scaled != 0 ? "-" : "") + withPoint(scaled, decimals);
}

}  // namespace dados::grafico
