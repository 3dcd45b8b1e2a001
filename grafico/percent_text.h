// The percentages a player reads at a glance, on the terminal chart and in the SVG picture.
//
// A text has at most kGlanceDigits significant digits and never an exponent. A chance that is
// neither certain nor impossible never reads as 0% or 100%: one too small for its decimals shows
// kSmallDigits significant digits, or "<0.0001" below 10^-kSmallestDecimals; one that would round
// up to 100 shows ">99.9" with as many nines as its decimals. A certain chance is "100" and an
// impossible one "0", without decimals. The texts carry no "%".
#pragma once

#include <gmpxx.h>

#include <string>
#include <vector>

namespace dados::grafico {

inline constexpr int kGlanceDigits = 4;
inline constexpr int kSmallDigits = 2;
inline constexpr int kSmallestDecimals = 4;
inline constexpr int kFewestDecimals = 1;
inline constexpr int kMostDecimals = 6;

// The decimals of a chart's percentages (from 0 to 100): the fewest from kFewestDecimals that
// give any two different percentages different texts, but no more than keep every text within
// kGlanceDigits significant digits (nor more than kMostDecimals).
int percentDecimals(const std::vector<mpq_class>& percents);

// A percentage from 0 to 100 with `decimals` decimals (see above). REQUIRES: decimals >= 0.
std::string percentText(const mpq_class& percent, int decimals);

// A percentage from 0 to 100 on its own: `digits` significant digits, without trailing zeros.
// REQUIRES: 2 <= digits <= kGlanceDigits.
std::string glancePercent(const mpq_class& percent, int digits = kGlanceDigits);

}  // namespace dados::grafico
