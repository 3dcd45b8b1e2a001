// Decimal texts of exact rationals: the digits are rounded from the exact value, never from a
// double, so a probability of 6^-1000 still shows its first digits.
//
// Rounding goes to the nearest, a tie to the even digit. significantText keeps `digits`
// significant digits without trailing zeros, in fixed notation when the exponent is from -4 to
// digits - 1 and in the form "7.05114e-779" otherwise (as printf's %g does). fixedText keeps
// exactly `decimals` digits after the point.
#pragma once

#include <gmpxx.h>

#include <string>

namespace dados::grafico {

// REQUIRES: digits >= 1.
std::string significantText(const mpq_class& value, int digits);

// REQUIRES: decimals >= 0.
std::string fixedText(const mpq_class& value, int decimals);

}  // namespace dados::grafico
