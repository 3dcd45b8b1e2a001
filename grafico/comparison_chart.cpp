#include "grafico/comparison_chart.h"

#include <algorithm>
#include <cmath>

#include "counting/percentage.h"
#include "grafico/chart_bars.h"
#include "grafico/percent_text.h"
#include "grafico/summary_text.h"
#include "grafico/texts.h"

namespace dados::grafico {
namespace {

// As in the chart of one roll: the line left free for a prompt, the digits of a tiny chance.
constexpr int kPromptLines = 1;
constexpr int kTinyDigits = 2;
// The title line and the line of the rolls' names.
constexpr int kHeadLines = 2;
// Columns of a roll around its bar and percentage: the axis, the blank between them and the one
// after the percentage.
constexpr int kColumnFrame = 3;

// The value of each bar for one roll: the ways of its totals, or in the cumulative views those of
// the total it shows or more (or less).
std::vector<Count> barValues(const std::vector<Bar>& bars, const Distribution& distribution,
                             ChanceView view) {
  const std::vector<Count> inView = waysInView(distribution, view);
  std::vector<Count> values;
  for (const Bar& bar : bars) {
    if (view != ChanceView::kEach) {
      values.push_back(inView[static_cast<size_t>(shownTotal(bar, view) - distribution.lowest)]);
      continue;
    }
    Count sum = 0;
    for (int64_t total = bar.first; total <= bar.last; ++total) {
      sum += distribution.ways[static_cast<size_t>(total - distribution.lowest)];
    }
    values.push_back(sum);
  }
  return values;
}

std::string padRight(const std::string& text, int width) {
  return text + std::string(static_cast<size_t>(std::max(0, width - displayWidth(text))), ' ');
}

}  // namespace

std::string percentChanceText(const mpq_class& chance, int decimals) {
  return percentText(chance * kPercentScale, decimals) + "%";
}

std::vector<std::string> comparisonChart(const std::vector<ShownRoll>& rolls,
                                         const ChartFrame& frame) {
  const Glyphs glyphs(frame.charset);
  const std::string separator(glyphs.separator());
  std::string heading;
  for (const ShownRoll& roll : rolls) heading += (heading.empty() ? "" : separator) + roll.title;
  heading += glyphs.text(texts::chartKind(frame.view));

  // The texts under the bars: each roll's summary, then how the first fares against the others.
  std::vector<std::string> footer;
  for (const ShownRoll& roll : rolls) {
    std::vector<std::string> items{glyphs.text(roll.title)};
    if (const std::optional<std::string> rest = restNote(roll.distribution, kTinyDigits, true)) {
      items.push_back(glyphs.text(*rest));
    }
    for (const std::string& item : summaryItems(roll.summary)) items.push_back(glyphs.text(item));
    for (const std::string& line : packItems(items, separator, frame.width)) {
      footer.push_back(line);
    }
  }
  for (size_t i = 1; i < rolls.size(); ++i) {
    const ComparisonChances chances =
        chancesOf(compareRolls(rolls[0].distribution, rolls[i].distribution));
    const int decimals =
        percentDecimals({chances.higher * kPercentScale, chances.equal * kPercentScale,
                         chances.lower * kPercentScale});
    std::vector<std::string> items;
    for (const std::string& item :
         comparisonItems(rolls[0].title, rolls[i].title, chances, percentChanceText, decimals)) {
      items.push_back(glyphs.text(item));
    }
    for (const std::string& line : packItems(items, separator, frame.width)) {
      footer.push_back(line);
    }
  }

  const std::vector<Distribution> distributions = onCommonTotals(rolls);
  const int maxBars = frame.height - kPromptLines - kHeadLines - static_cast<int>(footer.size());
  const std::vector<Bar> bars = chartBars(mixture(distributions), maxBars, frame.view);

  std::vector<std::vector<mpq_class>> percents(rolls.size());
  std::vector<std::vector<double>> ratios(rolls.size());
  std::vector<mpq_class> telling;  // the percentages that set the decimals: not the tails
  double highest = 0;
  for (size_t r = 0; r < rolls.size(); ++r) {
    const Distribution& distribution = distributions[r];
    for (const Count& value : barValues(bars, distribution, frame.view)) {
      percents[r].push_back(percentOf(value, distribution.outcomes));
      ratios[r].push_back(nearestRatio(value, distribution.outcomes));
      highest = std::max(highest, ratios[r].back());
    }
    for (size_t b = 0; b < bars.size(); ++b) {
      if (!isTail(bars[b])) telling.push_back(percents[r][b]);
    }
  }
  const int decimals = percentDecimals(telling);
  int labelWidth = 0;
  int textWidth = 0;
  std::vector<std::string> labels;
  for (const Bar& bar : bars) {
    labels.push_back(barLabel(bar, frame.view, glyphs));
    labelWidth = std::max(labelWidth, displayWidth(labels.back()));
  }
  std::vector<std::vector<std::string>> texts(rolls.size());
  for (size_t r = 0; r < rolls.size(); ++r) {
    for (const mpq_class& percent : percents[r]) {
      texts[r].push_back(percentText(percent, decimals) + "%");
      textWidth = std::max(textWidth, displayWidth(texts[r].back()));
    }
  }
  // A roll's column: the axis, the bar, a blank, the percentage and a blank before the next.
  // Without room for a bar, not even for its axis: the percentage alone.
  const int columns = static_cast<int>(rolls.size());
  const int columnWidth = (frame.width - labelWidth - 1) / columns;
  const int barWidth = columnWidth - textWidth - kColumnFrame;
  const bool drawn = barWidth >= 0;
  const int slot = drawn ? columnWidth : textWidth + 1;

  std::vector<std::string> lines{cutToWidth(glyphs.text(heading), frame.width, glyphs)};
  std::string names(static_cast<size_t>(labelWidth + 1), ' ');
  for (const ShownRoll& roll : rolls) {
    const std::string name = glyphs.text(roll.title);
    names += padRight(
        drawn ? " " + cutToWidth(name, slot - 2, glyphs) : cutToWidth(name, slot - 1, glyphs),
        slot);
  }
  names.erase(names.find_last_not_of(' ') + 1);
  lines.push_back(names);
  for (size_t b = 0; b < bars.size(); ++b) {
    std::string line = padLeft(labels[b], labelWidth) + " ";
    for (size_t r = 0; r < rolls.size(); ++r) {
      if (drawn) {
        const double share = highest > 0 ? ratios[r][b] / highest : 0;
        const long eighths = std::lround(share * barWidth * kEighths);
        line += std::string(glyphs.axis()) + glyphs.bar(eighths, barWidth) + " ";
      }
      line += padLeft(texts[r][b], textWidth) + (r + 1 < rolls.size() ? " " : "");
    }
    lines.push_back(line);
  }
  for (const std::string& line : footer) lines.push_back(cutToWidth(line, frame.width, glyphs));
  return lines;
}

}  // namespace dados::grafico
