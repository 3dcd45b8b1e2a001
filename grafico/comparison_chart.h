// The chart of several rolls for a terminal, side by side: a title line, a line that names the
// rolls over their columns, one line per total (or group of totals, the same for every roll; see
// compared_rolls.h) with a bar and a percentage for each roll, then each roll's summary, and the
// chances that the first roll is higher, equal or lower than each of the others.
//
// The frame is the one-roll chart's (terminal_chart.h): at most height - 1 lines of at most
// `width` columns when there is room for the texts and three bars; every bar is scaled to the
// highest of all, so that the rolls are drawn to one scale.
#pragma once

#include <string>
#include <vector>

#include "grafico/compared_rolls.h"
#include "grafico/terminal_chart.h"

namespace dados::grafico {

// REQUIRES: rolls.size() >= 2.
std::vector<std::string> comparisonChart(const std::vector<ShownRoll>& rolls,
                                         const ChartFrame& frame);

// The chance as a percentage with `decimals` decimals (percentText), and "%".
std::string percentChanceText(const mpq_class& chance, int decimals);

}  // namespace dados::grafico
