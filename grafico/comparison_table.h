// The table of several rolls for scripts: the plain table (plain_table.h) with three columns per
// roll, on the totals of all of them.
//
// The first line is "# " and the rolls' titles joined by " · " (each followed by its rest, for
// exploding dice); then each total with, for each roll in turn, its chance, its chance of that
// total or more and of that total or less, separated by tabs; then one line per roll after the
// first, "# " and the chances that the first is higher, equal or lower (compared_rolls.h). Chances
// are fractions of 1 with kTableDigits significant digits.
#pragma once

#include <string>
#include <vector>

#include "grafico/compared_rolls.h"

namespace dados::grafico {

// The table, every line ended by "\n". REQUIRES: rolls.size() >= 2.
std::string comparisonTable(const std::vector<ShownRoll>& rolls);

}  // namespace dados::grafico
