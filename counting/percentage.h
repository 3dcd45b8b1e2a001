// Percentages of exact counts.
//
// percentage(ways, total) is ways / total × 100. While both counts are exact in a double (up to
// 2^53) it is evaluated as the programs always did: both converted to double, the quotient, then
// times 100.0. Larger counts give the exact ratio rounded to the nearest double, then times 100.0.
// No step can give an infinity or a NaN, and no floating-point exception is raised: a ratio too
// small for a double is 0.0.
#pragma once

#include <cstdint>

#include "counting/count.h"

namespace dados {

// Largest count that a double holds exactly, with every count below it.
inline constexpr uint64_t kExactDoubleLimit = uint64_t{1} << 53;
inline constexpr double kPercent = 100.0;

// The double nearest to a / b (ties to even); 0.0 below the least subnormal's half.
// REQUIRES: a >= 0, b > 0, a <= b.
double nearestRatio(mpz_srcptr a, mpz_srcptr b);
inline double nearestRatio(const Count& a, const Count& b) {
  return nearestRatio(a.get_mpz_t(), b.get_mpz_t());
}

// ways / total × 100.
// REQUIRES: 0 <= ways <= total, total > 0.
double percentage(mpz_srcptr ways, mpz_srcptr total);
inline double percentage(const Count& ways, const Count& total) {
  return percentage(ways.get_mpz_t(), total.get_mpz_t());
}

}  // namespace dados
