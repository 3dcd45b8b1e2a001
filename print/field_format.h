// Numeric fields of a formatted print statement: the text that a run of "#" positions shows.
//
// A field shows a whole number right-aligned in its positions. A text one to four characters wider
// than the field is shown whole after the overflow mark "%", so the line grows; a wider one is
// shown after the mark in exponential form: a sign position (blank or "-"), positions - 1 leading
// digits of the magnitude rounded with a half going up, the letter "D" and a signed exponent of at
// least two digits, so that 12345678 in three positions reads "% 12D+06".
//
// A double is first reduced to 16 significant decimal digits of its exact value (a 17th digit of 5
// or more rounds up), then to a whole number with halves away from zero, so 14.499999999999998
// shows 15 and 0.49999999999999994 shows 0. A value below zero keeps its "-" even when its
// magnitude rounds to 0; zero, -0.0 included, is not below zero. The functions are pure and total:
// every int64_t and every double gives a text, and no floating-point exception is raised on the
// way. An infinity shows the overflow mark, its sign position and "INF"; a NaN shows "% NAN".
#pragma once

#include <cstdint>
#include <string>

#include "report_format/report_format.h"

namespace dados {

inline constexpr char kOverflowMark = report_format::kOverflowMark;
inline constexpr char kExponentLetter = 'D';
// Widest excess over the field that is still shown whole after the overflow mark.
inline constexpr int kMaxWholeOverflow = 4;
// Significant decimal digits a double keeps before it is rounded to a whole number.
inline constexpr int kDoubleSignificantDigits = 16;

// Text of a numeric field of `positions` "#" for a whole number (its exact digits).
// REQUIRES: positions >= 1.
std::string numberFieldText(int positions, int64_t value);

// Text of a numeric field of `positions` "#" for a double.
// REQUIRES: positions >= 1.
std::string doubleFieldText(int positions, double value);

}  // namespace dados
