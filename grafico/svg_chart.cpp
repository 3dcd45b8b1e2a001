#include "grafico/svg_chart.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "counting/percentage.h"
#include "grafico/chart_bars.h"
#include "grafico/decimal_text.h"
#include "grafico/glyphs.h"
#include "grafico/percent_text.h"
#include "grafico/summary_text.h"
#include "grafico/svg_markup.h"
#include "grafico/svg_text.h"
#include "grafico/texts.h"

namespace dados::grafico {
namespace {

// The picture's geometry, in pixels.
constexpr double kWidth = 800;
constexpr double kHeight = 480;
constexpr size_t kSummaryRoom = 2;  // lines of the summary in the bottom margin
constexpr double kLeft = 70;
constexpr double kRight = 20;
constexpr double kTop = 72;  // room for the title, the note and the mean's label
constexpr double kBottom = 90;
constexpr double kPlotWidth = kWidth - kLeft - kRight;
constexpr double kPlotHeight = kHeight - kTop - kBottom;  // at most
constexpr double kBaseline = kTop + kPlotHeight;          // the x axis
constexpr double kTextMargin = 10;  // kept between a title or summary line and the sides
constexpr double kTextWidth = kWidth - 2 * kTextMargin;
constexpr double kTitleSize = 18;  // font sizes
constexpr double kTextSize = 12;
constexpr double kValueSize = 10;
constexpr double kTitleBaseline = 30;
constexpr double kTickLength = 5;
constexpr double kLineHeight = 16;     // of the texts under the title and under the chart
constexpr double kBaselineDrop = 4;    // from a tick to the baseline of its label, beside it
constexpr double kAxisTitleDrop = 40;  // from the x axis to its title
constexpr double kMeanLabelRise = 6;   // from the plot's top to the mean's label
constexpr double kHalfSlot = 0.5;      // a total's bar is centred on the middle of its slot
constexpr double kBarShare = 0.8;      // of its slot, while bars are wide enough to show gaps
constexpr double kNarrowestGappedSlot = 3;
// A bar's value is written on it when there are at most this many bars; this far from its top,
// across when it fits the slot, else along the bar, inside it when the bar is long enough.
constexpr size_t kMostValuedBars = 40;
constexpr double kValueGap = 3;
constexpr double kValueCentring = 0.35;  // of the font size: half a digit's height, along a bar
constexpr double kRoundingSlack = 1e-9;  // of a percentage, where ticks are summed in doubles
// At most this many labelled ticks on an axis; steps are 1, 2 or 5 times a power of ten.
constexpr double kMostYTicks = 8;
constexpr double kMostXTicks = 16;
constexpr int kNoteDigits = 2;
constexpr std::string_view kSvgExtension = ".svg";
constexpr std::string_view kGridColour = "#dddddd";

// The value written on a bar.
std::string valueText(const mpq_class& percent) { return glancePercent(percent) + "%"; }

}  // namespace

std::string svgChart(std::string_view title, const Distribution& distribution,
                     const RollSummary& summary, ChanceView view) {
  const Tails tails = smallTails(distribution);
  const std::vector<Count> cumulative = waysAtLeast(distribution);
  const std::vector<Count> values = waysInView(distribution, view);
  const size_t first = tails.low;
  const size_t end = distribution.ways.size() - tails.high;
  const double slots = static_cast<double>(end - first);
  const double slot = kPlotWidth / slots;
  const double share = slot >= kNarrowestGappedSlot ? kBarShare : 1;

  // The values on the bars, across them when every one fits its slot.
  std::vector<std::string> valueTexts;
  if (end - first <= kMostValuedBars) {
    for (size_t k = first; k < end; ++k) {
      valueTexts.push_back(valueText(percentOf(values[k], distribution.outcomes)));
    }
  }
  const bool valuesAcross = std::all_of(valueTexts.begin(), valueTexts.end(), [&](const auto& v) {
    return textWidth(v, kValueSize) <= slot;
  });

  // The y axis ends at the first tick at or above the highest bar, and above the value written
  // across it; where that would pass 100%, the plot starts lower to leave the value its room.
  Count highest = 0;
  for (size_t k = first; k < end; ++k) highest = std::max(highest, values[k]);
  const double top = nearestRatio(highest, distribution.outcomes) * kPercentScale;
  const AxisStep yStep = niceStep(top, kMostYTicks);
  auto ySteps = static_cast<int64_t>(std::ceil(top / yStep.value()));
  if (ySteps > 1 && static_cast<double>(ySteps - 1) * yStep.value() >= top) --ySteps;
  const double headroom = !valueTexts.empty() && valuesAcross ? kValueSize + kValueGap : 0;
  while (kPlotHeight * (1 - top / (static_cast<double>(ySteps) * yStep.value())) < headroom &&
         static_cast<double>(ySteps + 1) * yStep.value() <= kPercentScale + kRoundingSlack) {
    ++ySteps;
  }
  const double yMax = static_cast<double>(ySteps) * yStep.value();
  const double plotTop = kPlotHeight * (1 - top / yMax) < headroom ? kTop + headroom : kTop;
  const double plotHeight = kBaseline - plotTop;
  const auto yOf = [&](double percent) { return plotTop + plotHeight * (1 - percent / yMax); };
  const auto xOf = [&](double index) {
    return kLeft + (index - static_cast<double>(first)) * slot;
  };

  // The title keeps the chart's kind when the roll has to be cut.
  const std::string kind(texts::chartKind(view));
  const std::string heading = std::string(title) + kind;
  const std::string shownHeading =
      cutToPixels(title, kTextWidth - textWidth(kind, kTitleSize), kTitleSize) + kind;
  std::vector<std::string> summaryLines =
      packItems(summaryItems(summary), " · ", kTextWidth,
                [](std::string_view item) { return textWidth(item, kTextSize); });
  if (const std::optional<std::string> rest = restNote(distribution, kNoteDigits, true)) {
    summaryLines.insert(summaryLines.begin(), *rest);
  }
  // The picture grows by the summary lines that its bottom margin has no room for.
  const double height =
      kHeight +
      kLineHeight * static_cast<double>(std::max(kSummaryRoom, summaryLines.size()) - kSummaryRoom);
  std::string svg =
      svgOpening(kWidth, height, {kTextSize, kTitleSize}, heading, shownHeading, kTitleBaseline);
  if (tails.low + tails.high > 0) {
    std::string note = "fuera del gráfico, por debajo del 0.01%:";
    if (tails.low > 0) {
      note += " ≤ " + std::to_string(distribution.lowest + static_cast<int64_t>(first) - 1) + " (" +
              glancePercent(percentOf(cumulative[0] - cumulative[first], distribution.outcomes),
                            kNoteDigits) +
              "%)";
    }
    if (tails.high > 0) {
      note += std::string(tails.low > 0 ? " y" : "") + " ≥ " +
              std::to_string(distribution.lowest + static_cast<int64_t>(end)) + " (" +
              glancePercent(percentOf(cumulative[end], distribution.outcomes), kNoteDigits) + "%)";
    }
    svg += text(kWidth / 2, kTitleBaseline + kLineHeight, "middle", note, " class=\"note\"");
  }

  // Light lines across the plot at the y ticks, behind the bars.
  for (int64_t i = 1; i <= ySteps; ++i) {
    const double y = yOf(static_cast<double>(i) * yStep.value());
    svg += line(kLeft, y, kLeft + kPlotWidth, y,
                " stroke=\"" + std::string(kGridColour) + "\" class=\"grid\"");
  }

  svg += "<g fill=\"steelblue\">\n";
  std::string valueLabels;
  for (size_t k = first; k < end; ++k) {
    const mpq_class percent = percentOf(values[k], distribution.outcomes);
    const double y = yOf(nearestRatio(values[k], distribution.outcomes) * kPercentScale);
    const double x = xOf(static_cast<double>(k)) + slot * (1 - share) / 2;
    const int64_t total = distribution.lowest + static_cast<int64_t>(k);
    svg += "<rect class=\"bar\" x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" +
           number(slot * share) + "\" height=\"" + number(kBaseline - y) + "\"><title>" +
           std::to_string(total) + ": " + glancePercent(percent) + "%</title></rect>\n";
    if (valueTexts.empty()) continue;
    const std::string& value = valueTexts[k - first];
    const double middle = xOf(static_cast<double>(k) + kHalfSlot);
    if (valuesAcross) {
      valueLabels += text(middle, y - kValueGap, "middle", value, " class=\"value\"");
      continue;
    }
    // Along the bar, read upwards: inside a bar long enough for it, else above it.
    const bool inside = kBaseline - y >= textWidth(value, kValueSize) + 2 * kValueGap;
    const double baseX = middle + kValueCentring * kValueSize;
    const double baseY = inside ? y + kValueGap : y - kValueGap;
    valueLabels += text(baseX, baseY, inside ? "end" : "start", value,
                        " transform=\"rotate(-90 " + number(baseX) + " " + number(baseY) + ")\"" +
                            (inside ? " fill=\"white\"" : "") + " class=\"value\"");
  }
  svg += "</g>\n";
  if (!valueLabels.empty()) {
    svg += "<g font-size=\"" + number(kValueSize) + "\">\n" + valueLabels + "</g>\n";
  }

  // Axes, ticks and their labels.
  const std::string axisStyle = " stroke=\"black\" class=\"axis\"";
  svg += line(kLeft, kBaseline, kLeft + kPlotWidth, kBaseline, axisStyle);
  svg += line(kLeft, plotTop, kLeft, kBaseline, axisStyle);
  for (int64_t i = 0; i <= ySteps; ++i) {
    const double y = yOf(static_cast<double>(i) * yStep.value());
    svg += line(kLeft - kTickLength, y, kLeft, y, " stroke=\"black\"");
    svg += text(kLeft - 2 * kTickLength, y + kBaselineDrop, "end", tickText(i, yStep) + "%",
                " class=\"y-tick\"");
  }
  const AxisStep xNice = niceStep(slots, kMostXTicks);
  const int64_t step = std::max<int64_t>(1, static_cast<int64_t>(std::llround(xNice.value())));
  const int64_t lowest = distribution.lowest + static_cast<int64_t>(first);
  const int64_t highestTotal = distribution.lowest + static_cast<int64_t>(end) - 1;
  for (int64_t total = lowest + ((step - lowest % step) % step); total <= highestTotal;
       total += step) {
    const double x = xOf(static_cast<double>(total - distribution.lowest) + kHalfSlot);
    svg += line(x, kBaseline, x, kBaseline + kTickLength, " stroke=\"black\"");
    svg +=
        text(x, kBaseline + 4 * kTickLength, "middle", std::to_string(total), " class=\"x-tick\"");
  }
  svg += text(kLeft + kPlotWidth / 2, kBaseline + kAxisTitleDrop, "middle", "total");

  // The mean, a dashed line across the plot, named above it.
  const double mean = summary.mean.get_d();
  const double meanX = xOf(mean - static_cast<double>(distribution.lowest) + kHalfSlot);
  svg += line(meanX, plotTop, meanX, kBaseline,
              " stroke=\"firebrick\" stroke-dasharray=\"6 4\" class=\"mean\"");
  svg += text(meanX, kTop - kMeanLabelRise, "middle",
              "media " + significantText(summary.mean, kSummaryDigits),
              " fill=\"firebrick\" class=\"mean\"");

  double y = kHeight - kBottom / 2 + kLineHeight;
  for (const std::string& summaryLine : summaryLines) {
    svg += text(kWidth / 2, y, "middle", summaryLine, " class=\"summary\"");
    y += kLineHeight;
  }
  return svg + "</svg>\n";
}

std::string numberedSvgPath(const std::string& path, int number, int count) {
  if (count <= 1) return path;
  return path.substr(0, path.size() - kSvgExtension.size()) + "-" + std::to_string(number) +
         std::string(kSvgExtension);
}

}  // namespace dados::grafico
