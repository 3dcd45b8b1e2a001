// The chart of a roll for scripts: a plain table, one total a line.
//
// The first line is "# " and the roll's title; then each total, its chance, its chance of that
// total or more and its chance of that total or less, separated by tabs. Chances are fractions of 1
// with 6 significant digits, rounded from the exact value (see decimal_text.h), so 1/36 reads
// 0.0277778.
#pragma once

#include <string>
#include <string_view>

#include "grafico/distribution.h"

namespace dados::grafico {

inline constexpr int kTableDigits = 6;

// The table, every line ended by "\n".
std::string plainTable(std::string_view title, const Distribution& distribution);

}  // namespace dados::grafico
