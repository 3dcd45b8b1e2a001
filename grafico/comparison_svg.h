// The chart of several rolls as one standalone SVG picture: for each total a bar per roll, side
// by side in the roll's colour (or of the total or more, or less) (class "bar roll-1", "bar
// roll-2"...), a legend that names the rolls, both axes, and under the chart each roll's summary
// and the chances that the first roll is higher, equal or lower than each of the others.
//
// The totals are those of all the rolls; the tails where their mixture holds less than 0.01%
// (compared_rolls.h, chart_bars.h) are left out and named in a note.
#pragma once

#include <string>
#include <vector>

#include "grafico/compared_rolls.h"

namespace dados::grafico {

// At most this many rolls have a colour of their own.
inline constexpr size_t kRollColours = 4;

// The whole SVG document. REQUIRES: 2 <= rolls.size() <= kRollColours.
std::string comparisonSvg(const std::vector<ShownRoll>& rolls, ChanceView view);

}  // namespace dados::grafico
