/*
 * Draws several rolls as one SVG bar chart, with the bars of a total side by side in that total's
 * slot. The rolls are first laid on common totals, and their mixture decides which tails are left
 * out, so every roll shows the same totals. The scale and the texts under the chart are worked out
 * before any markup is written, because the opening tag needs the full height. The markup is then
 * appended in painting order: title, legend, bars, axes and texts.
 */
#include "grafico/comparison_svg.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "counting/percentage.h"
#include "grafico/chart_bars.h"
#include "grafico/decimal_text.h"
#include "grafico/percent_text.h"
#include "grafico/summary_text.h"
#include "grafico/svg_markup.h"
#include "grafico/svg_text.h"
#include "grafico/texts.h"

namespace dados::grafico {
namespace {

// The picture's geometry, in pixels; the height grows with the texts under the chart.
constexpr double kWidth = 800;
constexpr double kPlotHeight = 330;
constexpr double kLeft = 70;
constexpr double kRight = 20;
constexpr double kTop = 80;
constexpr double kPlotWidth = kWidth - kLeft - kRight;
constexpr double kTickLength = 5;
constexpr double kLineHeight = 16;
constexpr double kBaselineDrop = 4;
constexpr double kAxisTitleDrop = 40;
constexpr double kTextsDrop = 70;  // from the x axis to the first line under the chart
constexpr double kLegendSwatch = 12;
constexpr double kLegendGap = 24;
constexpr double kTextMargin = 10;  // kept between a title or text line and the sides
constexpr double kTextWidth = kWidth - 2 * kTextMargin;
constexpr double kTitleSize = 18;  // font sizes
constexpr double kTextSize = 12;
// The remaining fifth is split between both sides of the group, which keeps neighbouring totals
// apart.
constexpr double kGroupShare = 0.8;  // of a total's slot, for its bars together
constexpr double kHalfSlot = 0.5;    // a tick stands at the middle of its total's slot
constexpr double kMostYTicks = 8;
constexpr double kMostXTicks = 16;
constexpr int kNoteDigits = 2;
// Indexed by the roll's position, so a picture can hold at most kRollColours rolls.
constexpr std::array<std::string_view, kRollColours> kColours = {"steelblue", "darkorange",
                                                                 "seagreen", "orchid"};

// A chance (a fraction of 1) as the picture's percentages read: glancePercent, and "%".
std::string percentChance(const mpq_class& chance, int digits) {
  return glancePercent(chance * kPercentScale, digits) + "%";
}

}  // namespace

std::string comparisonSvg(const std::vector<ShownRoll>& rolls, ChanceView view) {
  const std::vector<Distribution> distributions = onCommonTotals(rolls);
  const Distribution mixed = mixture(distributions);
  const Tails tails = smallTails(mixed);
  // Bars run over the indices from `first` up to but not including `end`; index k stands for the
  // total mixed.lowest + k in every roll, since all share the range.
  const size_t first = tails.low;
  const size_t end = mixed.ways.size() - tails.high;
  std::vector<std::vector<Count>> values;
  for (const Distribution& distribution : distributions) {
    values.push_back(waysInView(distribution, view));
  }
  // The highest percentage among the bars shown, over all rolls, so that one scale serves them
  // all. Each value is divided by its own roll's outcomes, as those differ between rolls.
  double top = 0;
  for (size_t r = 0; r < rolls.size(); ++r) {
    for (size_t k = first; k < end; ++k) {
      top = std::max(top, nearestRatio(values[r][k], distributions[r].outcomes) * kPercentScale);
    }
  }
  const double slots = static_cast<double>(end - first);
  const double slot = kPlotWidth / slots;
  const AxisStep yAxisStep = niceStep(top, kMostYTicks);
  const double yStep = yAxisStep.value();
  // Rounding up puts the last tick at or above the highest bar. If the step were 10, a top of 42.5
  // would give 5 ticks and a yMax of 50.
  const auto yTicks = static_cast<int64_t>(std::ceil(top / yStep));
  const double yMax = static_cast<double>(yTicks) * yStep;
  // SVG's y grows downwards, so 0% lands on the x axis at 80 + 330 = 410 and yMax at 80.
  const auto yOf = [&](double percent) { return kTop + kPlotHeight * (1 - percent / yMax); };
  // A whole index gives the left edge of its slot, and index + 0.5 the middle. Subtracting `first`
  // puts the first total shown at kLeft.
  const auto xOf = [&](double index) {
    return kLeft + (index - static_cast<double>(first)) * slot;
  };

  // The texts under the chart.
  const auto widthOf = [](std::string_view item) { return textWidth(item, kTextSize); };
  std::vector<std::string> texts;
  for (const ShownRoll& roll : rolls) {
    std::vector<std::string> items{roll.title};
    if (const std::optional<std::string> rest = restNote(roll.distribution, kNoteDigits, true)) {
      items.push_back(*rest);
    }
    for (const std::string& item : summaryItems(roll.summary)) items.push_back(item);
    for (const std::string& line : packItems(items, " · ", kTextWidth, widthOf))
      texts.push_back(line);
  }
  // Starts at 1 because rolls[0] is the one measured against each of the others. The rolls' own
  // distributions are used here, not the widened ones.
  for (size_t r = 1; r < rolls.size(); ++r) {
    const ComparisonChances chances =
        chancesOf(compareRolls(rolls[0].distribution, rolls[r].distribution));
    for (const std::string& line : packItems(
             comparisonItems(rolls[0].title, rolls[r].title, chances, percentChance, kGlanceDigits),
             " · ", kTextWidth, widthOf)) {
      texts.push_back(line);
    }
  }
  // Six lines of text, for example, give 80 + 330 + 70 + 6 * 16 = 576 pixels. A new block under
  // the chart has to be added to this sum, or it falls outside the picture.
  const double height =
      kTop + kPlotHeight + kTextsDrop + kLineHeight * static_cast<double>(texts.size());

  std::string names;
  for (const ShownRoll& roll : rolls) names += (names.empty() ? "" : " · ") + roll.title;
  const std::string kind(texts::chartKind(view));
  // Room for the kind of chart is set aside first, so a long list of names is cut while the kind
  // stays whole.
  const std::string heading =
      cutToPixels(names, kTextWidth - textWidth(kind, kTitleSize), kTitleSize) + kind;
  std::string svg = svgOpening(kWidth, height, {kTextSize, kTitleSize}, heading, heading, kTop / 3);

  // The legend, the rolls in a row under the title.
  double legendX = kLeft;
  const double legendY = kTop / 3 + kLineHeight + kBaselineDrop;
  for (size_t r = 0; r < rolls.size(); ++r) {
    // legendY is the baseline of the legend's text. The swatch reaches 2 pixels below it and 10
    // above, to sit level with the letters.
    svg += "<rect class=\"legend roll-" + std::to_string(r + 1) + "\" x=\"" + number(legendX) +
           "\" y=\"" + number(legendY - kLegendSwatch + 2) + "\" width=\"" + number(kLegendSwatch) +
           "\" height=\"" + number(kLegendSwatch) + "\" fill=\"" + std::string(kColours[r]) +
           "\"/>\n";
    svg += text(legendX + kLegendSwatch + kTickLength, legendY, "start", rolls[r].title,
                " class=\"legend\"");
    // The title began kTickLength after the swatch, so the free space before the next swatch is 24
    // - 5 = 19 pixels.
    legendX += kLegendSwatch + kLegendGap + textWidth(rolls[r].title, kTextSize);
  }
  // The totals named are the nearest ones left out. With a lowest total of 3 and two low totals
  // dropped, the chart starts at 5 and the note says "≤ 4"; on the high side, `end` is already the
  // first index dropped.
  if (tails.low + tails.high > 0) {
    std::string note = "fuera del gráfico, por debajo del 0.01% en conjunto:";
    if (tails.low > 0)
      note += " ≤ " + std::to_string(mixed.lowest + static_cast<int64_t>(first) - 1);
    if (tails.high > 0) {
      note += std::string(tails.low > 0 ? " y" : "") + " ≥ " +
              std::to_string(mixed.lowest + static_cast<int64_t>(end));
    }
    svg += text(kWidth / 2, legendY + kLineHeight, "middle", note, " class=\"note\"");
  }

  // In a slot of 50 pixels, two rolls get bars of 20 each, starting 5 and 25 pixels from the
  // slot's left edge.
  const double barWidth = slot * kGroupShare / static_cast<double>(rolls.size());
  for (size_t r = 0; r < rolls.size(); ++r) {
    svg += "<g fill=\"" + std::string(kColours[r]) + "\">\n";
    for (size_t k = first; k < end; ++k) {
      const Count& value = values[r][k];
      // The same ratio and scale as in the search for `top`, so no bar rises above yMax.
      const double y = yOf(nearestRatio(value, distributions[r].outcomes) * kPercentScale);
      const double x = xOf(static_cast<double>(k)) + slot * (1 - kGroupShare) / 2 +
                       barWidth * static_cast<double>(r);
      const int64_t total = mixed.lowest + static_cast<int64_t>(k);
      svg += "<rect class=\"bar roll-" + std::to_string(r + 1) + "\" x=\"" + number(x) + "\" y=\"" +
             number(y) + "\" width=\"" + number(barWidth) + "\" height=\"" +
             number(kTop + kPlotHeight - y) + "\"><title>" + escaped(rolls[r].title) + ", " +
             std::to_string(total) + ": " +
             percentChance(mpq_class(value, distributions[r].outcomes), kGlanceDigits) +
             "</title></rect>\n";
    }
    svg += "</g>\n";
  }

  // Axes, ticks and their labels.
  const std::string axisStyle = " stroke=\"black\" class=\"axis\"";
  svg += line(kLeft, kTop + kPlotHeight, kLeft + kPlotWidth, kTop + kPlotHeight, axisStyle);
  svg += line(kLeft, kTop, kLeft, kTop + kPlotHeight, axisStyle);
  // Ticks are counted by whole index and multiplied out, so rounding errors do not pile up and the
  // last tick at yMax is not lost.
  for (int64_t index = 0; index <= yTicks; ++index) {
    const double tick = static_cast<double>(index) * yStep;
    svg += line(kLeft - kTickLength, yOf(tick), kLeft, yOf(tick), " stroke=\"black\"");
    svg += text(kLeft - 2 * kTickLength, yOf(tick) + kBaselineDrop, "end",
                tickText(index, yAxisStep) + "%");
  }
  // Totals are whole numbers, so the step is at least 1; a step below 1 would be cut to 0, and the
  // remainder below would divide by zero.
  const auto step = static_cast<int64_t>(std::max(1.0, niceStep(slots, kMostXTicks).value()));
  const int64_t lowest = mixed.lowest + static_cast<int64_t>(first);
  const int64_t highest = mixed.lowest + static_cast<int64_t>(end) - 1;
  // Starts at the first multiple of `step` not below `lowest`. With step 5, 7 gives 10. For -7 the
  // remainder is -2, so 5 + 2 = 7, and the outer remainder makes it 2, giving -5. That outer
  // remainder also keeps a `lowest` that is already a multiple in place.
  for (int64_t total = lowest + ((step - lowest % step) % step); total <= highest; total += step) {
    const double x = xOf(static_cast<double>(total - mixed.lowest) + kHalfSlot);
    svg += line(x, kTop + kPlotHeight, x, kTop + kPlotHeight + kTickLength, " stroke=\"black\"");
    svg += text(x, kTop + kPlotHeight + 4 * kTickLength, "middle", std::to_string(total));
  }
  svg += text(kLeft + kPlotWidth / 2, kTop + kPlotHeight + kAxisTitleDrop, "middle", "total");

  // The same start and line height as in `height` above; the two must change together. The last
  // line's baseline ends up 16 pixels above the bottom edge.
  double y = kTop + kPlotHeight + kTextsDrop;
  for (const std::string& textLine : texts) {
    svg += text(kWidth / 2, y, "middle", textLine, " class=\"summary\"");
    y += kLineHeight;
  }
  return svg + "</svg>\n";
}

}  // namespace dados::grafico
