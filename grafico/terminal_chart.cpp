#include "grafico/terminal_chart.h"

#include <algorithm>
#include <cmath>

#include "counting/percentage.h"
#include "grafico/chart_bars.h"
#include "grafico/decimal_text.h"
#include "grafico/summary_text.h"

namespace dados::grafico {
namespace {

constexpr int kTailDigits = 2;
// The line left free under the chart, and the title line.
constexpr int kPromptLines = 1;
constexpr int kTitleLines = 1;
// Columns around the bar: the blank after the label, the axis and the blank before the percentage.
constexpr int kBarFrameColumns = 3;
constexpr int kFewestBarColumns = 10;

}  // namespace

std::string barLabel(const Bar& bar, const Glyphs& glyphs) {
  switch (bar.kind) {
    case BarKind::kTotal:
      return std::to_string(bar.first);
    case BarKind::kGroup:
      return std::to_string(bar.first) + ".." + std::to_string(bar.last);
    case BarKind::kLowTail:
      return glyphs.text("≤ ") + std::to_string(bar.last);
    case BarKind::kHighTail:
      return glyphs.text("≥ ") + std::to_string(bar.first);
  }
  return {};
}

bool isTail(const Bar& bar) {
  return bar.kind == BarKind::kLowTail || bar.kind == BarKind::kHighTail;
}

int percentDecimals(const std::vector<mpq_class>& percents) {
  std::vector<mpq_class> sorted = percents;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  for (int decimals = kFewestDecimals; decimals < kMostDecimals; ++decimals) {
    bool apart = true;
    for (size_t i = 1; i < sorted.size() && apart; ++i) {
      apart = fixedText(sorted[i - 1], decimals) != fixedText(sorted[i], decimals);
    }
    if (apart) return decimals;
  }
  return kMostDecimals;
}

std::string percentText(const mpq_class& percent, int decimals) {
  const std::string fixed = fixedText(percent, decimals);
  if (sgn(percent) != 0 && fixed.find_first_not_of("0.") == std::string::npos) {
    return significantText(percent, kTailDigits);
  }
  return fixed;
}

std::vector<std::string> terminalChart(std::string_view title, const Distribution& distribution,
                                       const RollSummary& summary, const ChartFrame& frame) {
  const Glyphs glyphs(frame.charset);
  const std::string heading =
      glyphs.text(title) +
      glyphs.text(frame.atLeast ? " · % de ese total o más" : " · % de cada total");
  std::vector<std::string> items;
  for (const std::string& item : summaryItems(summary)) items.push_back(glyphs.text(item));
  std::vector<std::string> summaryLines =
      packItems(items, std::string(glyphs.separator()), frame.width);
  if (const std::optional<std::string> rest = restNote(distribution, kTailDigits, true)) {
    summaryLines.insert(summaryLines.begin(), glyphs.text(*rest));
  }
  const int maxBars =
      frame.height - kPromptLines - kTitleLines - static_cast<int>(summaryLines.size());
  const std::vector<Bar> bars = chartBars(distribution, maxBars, frame.atLeast);

  std::vector<mpq_class> percents;
  std::vector<mpq_class> telling;  // the percentages that set the decimals: not the tails
  Count highest = 0;
  for (const Bar& bar : bars) {
    percents.push_back(percentOf(bar.ways, distribution.outcomes));
    if (!isTail(bar)) telling.push_back(percents.back());
    highest = std::max(highest, bar.ways);
  }
  const int decimals = percentDecimals(telling);
  std::vector<std::string> labels;
  std::vector<std::string> texts;
  int labelWidth = 0;
  int textWidth = 0;
  for (size_t i = 0; i < bars.size(); ++i) {
    labels.push_back(barLabel(bars[i], glyphs));
    texts.push_back(percentText(percents[i], decimals) + "%");
    labelWidth = std::max(labelWidth, displayWidth(labels.back()));
    textWidth = std::max(textWidth, displayWidth(texts.back()));
  }
  const int barWidth =
      std::max(kFewestBarColumns, frame.width - labelWidth - textWidth - kBarFrameColumns);

  std::vector<std::string> lines{cutToWidth(heading, frame.width, glyphs)};
  for (size_t i = 0; i < bars.size(); ++i) {
    const long eighths = std::lround(nearestRatio(bars[i].ways, highest) * barWidth * kEighths);
    lines.push_back(padLeft(labels[i], labelWidth) + " " + std::string(glyphs.axis()) +
                    glyphs.bar(eighths, barWidth) + " " + padLeft(texts[i], textWidth));
  }
  for (const std::string& line : summaryLines)
    lines.push_back(cutToWidth(line, frame.width, glyphs));
  return lines;
}

}  // namespace dados::grafico
