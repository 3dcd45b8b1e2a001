// The chart of a roll for a terminal: a title line, one horizontal bar per total (or per group of
// totals, see chart_bars.h) with its percentage, and the summary lines, all fitted to the
// terminal's width and height.
//
// The chart takes at most height - 1 lines, so the line after it (a prompt) leaves the title on
// the screen, and no line is wider than `width`, as long as the terminal has room for the summary
// and three bars (about 40 columns by 10 lines); a smaller one gets those and may wrap. Bars are
// scaled to the highest one. Percentages have one decimal, or as many more (up to kMostDecimals) as
// it takes for any two bars of different exact chances (the folded tails aside) to show different
// texts; a chance too small for those decimals shows two significant digits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "grafico/chart_bars.h"
#include "grafico/distribution.h"
#include "grafico/glyphs.h"

namespace dados::grafico {

inline constexpr int kFewestDecimals = 1;
inline constexpr int kMostDecimals = 6;

struct ChartFrame {
  int width;   // columns
  int height;  // lines
  Charset charset;
  bool atLeast;  // the chance of each total or more, instead of each total
};

// The chart's lines, without line ends. `title` names the roll.
std::vector<std::string> terminalChart(std::string_view title, const Distribution& distribution,
                                       const RollSummary& summary, const ChartFrame& frame);

// The label of a bar: "7", "3282..3304", "≤ 3281", "≥ 3719".
std::string barLabel(const Bar& bar, const Glyphs& glyphs);
// True for a folded tail.
bool isTail(const Bar& bar);

// The decimals that tell the percentages apart (see above). REQUIRES: percents not empty.
int percentDecimals(const std::vector<mpq_class>& percents);

// A percentage with `decimals` decimals, or two significant digits when those show only zeros.
std::string percentText(const mpq_class& percent, int decimals);

}  // namespace dados::grafico
