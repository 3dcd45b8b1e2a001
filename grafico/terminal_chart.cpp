#include "grafico/terminal_chart.h"

#include <algorithm>
#include <cmath>

#include "counting/percentage.h"
#include "grafico/chart_bars.h"
#include "grafico/percent_text.h"
#include "grafico/summary_text.h"
#include "grafico/texts.h"

namespace dados::grafico {
namespace {

// The line left free under the chart, and the title line.
constexpr int kPromptLines = 1;
constexpr int kTitleLines = 1;
// Columns around the bar: the blank after the label, the axis and the blank before the percentage.
constexpr int kBarFrameColumns = 3;
constexpr std::string_view kItemSeparator = ": ";
// A roll cut shorter than this, a character and "…", says nothing.
constexpr int kFewestTitleColumns = 2;

std::string barLabel(const Bar& bar, ChanceView view, const Glyphs& glyphs) {
  if (view != ChanceView::kEach) return std::to_string(shownTotal(bar, view));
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

// The roll's title cut so that what the chart shows still fits after it; on a line too narrow
// even for that, what the chart shows alone.
std::string heading(std::string_view title, ChanceView view, int width, const Glyphs& glyphs) {
  const std::string kind = glyphs.text(texts::chartKind(view));
  const std::string roll = glyphs.text(title);
  const int room = width - displayWidth(kind);
  if (displayWidth(roll) <= room) return roll + kind;
  if (room >= kFewestTitleColumns) return cutToWidth(roll, room, glyphs) + kind;
  // " · % de cada total" without its separator in front.
  const std::string bare = kind.substr(kind.find('%'));
  return cutToWidth(bare, width, glyphs);
}

// The summary in lines of `width` columns: an item too wide for one is split after its name.
std::vector<std::string> summaryLines(const RollSummary& summary, int width, const Glyphs& glyphs) {
  std::vector<std::string> items;
  for (const std::string& item : summaryItems(summary)) items.push_back(glyphs.text(item));
  std::vector<std::string> lines;
  for (const std::string& line : packItems(items, std::string(glyphs.separator()), width)) {
    const size_t split = line.find(kItemSeparator);
    if (displayWidth(line) <= width || split == std::string::npos) {
      lines.push_back(cutToWidth(line, width, glyphs));
      continue;
    }
    lines.push_back(cutToWidth(line.substr(0, split + 1), width, glyphs));
    lines.push_back(cutToWidth(line.substr(split + kItemSeparator.size()), width, glyphs));
  }
  return lines;
}

}  // namespace

std::vector<std::string> terminalChart(std::string_view title, const Distribution& distribution,
                                       const RollSummary& summary, const ChartFrame& frame) {
  const Glyphs glyphs(frame.charset);
  const std::vector<std::string> summaryRows = summaryLines(summary, frame.width, glyphs);
  const int maxBars =
      frame.height - kPromptLines - kTitleLines - static_cast<int>(summaryRows.size());
  const std::vector<Bar> bars = chartBars(distribution, maxBars, frame.view);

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
    labels.push_back(barLabel(bars[i], frame.view, glyphs));
    texts.push_back(percentText(percents[i], decimals) + "%");
    labelWidth = std::max(labelWidth, displayWidth(labels.back()));
    textWidth = std::max(textWidth, displayWidth(texts.back()));
  }
  const int barWidth = frame.width - labelWidth - textWidth - kBarFrameColumns;

  std::vector<std::string> lines{heading(title, frame.view, frame.width, glyphs)};
  for (size_t i = 0; i < bars.size(); ++i) {
    std::string line = padLeft(labels[i], labelWidth) + " ";
    // Without room for a bar, not even for its axis: the label and the percentage alone.
    if (barWidth >= 0) {
      const long eighths = std::lround(nearestRatio(bars[i].ways, highest) * barWidth * kEighths);
      line += std::string(glyphs.axis()) + glyphs.bar(eighths, barWidth) + " ";
    }
    lines.push_back(line + padLeft(texts[i], textWidth));
  }
  lines.insert(lines.end(), summaryRows.begin(), summaryRows.end());
  return lines;
}

}  // namespace dados::grafico
