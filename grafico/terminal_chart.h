// The chart of a roll for a terminal: a title line, one horizontal bar per total (or per group of
// totals, see chart_bars.h) with its percentage, and the summary lines, all fitted to the
// terminal's width and height.
//
// The chart takes at most height - 1 lines, so the line after it (a prompt) leaves the title on
// the screen, as long as the terminal has room for the summary and three bars. No line is wider
// than `width` while it holds the widest label and percentage: bars get narrower first, down to
// none, then lose their axis; a cut title keeps the words that say what the chart shows, and a
// summary item too wide for a line goes on two. Bars are scaled to the highest one.
// Percentages are written as percent_text.h says, with the decimals that tell the bars apart
// (the folded tails aside). In the cumulative views each bar is labelled by the one total whose
// chance it shows, under a title that says "o más" or "o menos".
#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "grafico/distribution.h"
#include "grafico/glyphs.h"

namespace dados::grafico {

// A height for a chart that is not on a screen: one bar per total.
inline constexpr int kUnlimitedHeight = std::numeric_limits<int>::max();

struct ChartFrame {
  int width;   // columns
  int height;  // lines
  Charset charset;
  ChanceView view;
};

// The chart's lines, without line ends. `title` names the roll.
std::vector<std::string> terminalChart(std::string_view title, const Distribution& distribution,
                                       const RollSummary& summary, const ChartFrame& frame);

}  // namespace dados::grafico
