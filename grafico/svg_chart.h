// The chart of a roll as a standalone SVG picture for a browser: a title, vertical bars of the
// exact chance of each total (or of that total or more, or less), both axes with their labels,
// the mean marked by a dashed line, and the summary under the chart.
//
// Every total has a bar of class "bar" except the tails that hold less than 0.01% (chart_bars.h),
// which are left out and named in a note. The text is UTF-8; its numbers are written the same way
// in every locale.
#pragma once

#include <string>
#include <string_view>

#include "grafico/distribution.h"

namespace dados::grafico {

// The whole SVG document.
std::string svgChart(std::string_view title, const Distribution& distribution,
                     const RollSummary& summary, ChanceView view);

// The file for block `number` of `count`: the name itself for a single block, else the number
// before the ".svg" ending ("tirada.svg" gives "tirada-2.svg"). REQUIRES: path ends in ".svg".
std::string numberedSvgPath(const std::string& path, int number, int count);

}  // namespace dados::grafico
