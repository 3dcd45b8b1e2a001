#include "grafico/svg_chart.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "counting/percentage.h"
#include "grafico/chart_bars.h"
#include "grafico/decimal_text.h"
#include "grafico/glyphs.h"
#include "grafico/summary_text.h"

namespace dados::grafico {
namespace {

// The picture's geometry, in pixels.
constexpr double kWidth = 800;
constexpr double kHeight = 480;
constexpr double kLeft = 70;
constexpr double kRight = 20;
constexpr double kTop = 60;
constexpr double kBottom = 90;
constexpr double kPlotWidth = kWidth - kLeft - kRight;
constexpr double kPlotHeight = kHeight - kTop - kBottom;
constexpr double kTickLength = 5;
constexpr double kLineHeight = 16;            // of the texts under the title and under the chart
constexpr double kBaselineDrop = 4;           // from a tick to the baseline of its label, beside it
constexpr double kAxisTitleDrop = 40;         // from the x axis to its title
constexpr double kSummaryCharacterWidth = 7;  // a rough average, to wrap the summary
constexpr double kHalfSlot = 0.5;             // a total's bar is centred on the middle of its slot
constexpr double kBarShare = 0.8;  // of its slot, while bars are wide enough to show gaps
constexpr double kNarrowestGappedSlot = 3;
// At most this many labelled ticks on an axis; steps are 1, 2 or 5 times a power of ten.
constexpr double kMostYTicks = 8;
constexpr double kMostXTicks = 16;
constexpr std::array<double, 3> kNiceSteps = {1, 2, 5};
constexpr int kNoteDigits = 2;
constexpr int kTipDigits = 6;  // of the chance in a bar's tooltip
constexpr std::string_view kSvgExtension = ".svg";

std::string number(double value) {
  std::array<char, 32> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, 2);
  std::string text(buffer.data(), result.ptr);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

std::string escaped(std::string_view text) {
  std::string result;
  for (const char c : text) {
    switch (c) {
      case '&':
        result += "&amp;";
        break;
      case '<':
        result += "&lt;";
        break;
      case '>':
        result += "&gt;";
        break;
      case '"':
        result += "&quot;";
        break;
      default:
        result += c;
    }
  }
  return result;
}

// The smallest step of 1, 2 or 5 times a power of ten that cuts `span` into at most `most`.
double niceStep(double span, double most) {
  double power = std::pow(10.0, std::floor(std::log10(span / most)));
  while (true) {
    for (const double step : kNiceSteps) {
      if (span / (step * power) <= most) return step * power;
    }
    power *= 10;
  }
}

std::string text(double x, double y, std::string_view anchor, std::string_view content,
                 std::string_view extra = "") {
  return "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" text-anchor=\"" +
         std::string(anchor) + "\"" + std::string(extra) + ">" + escaped(content) + "</text>\n";
}

std::string line(double x1, double y1, double x2, double y2, std::string_view extra) {
  return "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) +
         "\" y2=\"" + number(y2) + "\"" + std::string(extra) + "/>\n";
}

}  // namespace

std::string svgChart(std::string_view title, const Distribution& distribution,
                     const RollSummary& summary, bool atLeast) {
  const Tails tails = smallTails(distribution);
  const std::vector<Count> cumulative = waysAtLeast(distribution);
  const std::vector<Count>& values = atLeast ? cumulative : distribution.ways;
  const size_t first = tails.low;
  const size_t end = distribution.ways.size() - tails.high;
  const double slots = static_cast<double>(end - first);
  const double slot = kPlotWidth / slots;
  Count highest = 0;
  for (size_t k = first; k < end; ++k) highest = std::max(highest, values[k]);
  const double top = nearestRatio(highest, distribution.outcomes) * kPercentScale;
  const double yStep = niceStep(top, kMostYTicks);
  const double yMax = std::ceil(top / yStep) * yStep;
  const auto yOf = [&](double percent) { return kTop + kPlotHeight * (1 - percent / yMax); };
  const auto xOf = [&](double index) {
    return kLeft + (index - static_cast<double>(first)) * slot;
  };

  const std::string heading =
      std::string(title) + (atLeast ? " · % de ese total o más" : " · % de cada total");
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      number(kWidth) + "\" height=\"" + number(kHeight) + "\" viewBox=\"0 0 " + number(kWidth) +
      " " + number(kHeight) +
      "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      "<title>" +
      escaped(heading) +
      "</title>\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n" +
      text(kWidth / 2, kTop / 2, "middle", heading, " font-size=\"18\" class=\"title\"");
  if (tails.low + tails.high > 0) {
    std::string note = "fuera del gráfico, por debajo del 0.01%:";
    if (tails.low > 0) {
      note += " ≤ " + std::to_string(distribution.lowest + static_cast<int64_t>(first) - 1) + " (" +
              significantText(percentOf(cumulative[0] - cumulative[first], distribution.outcomes),
                              kNoteDigits) +
              "%)";
    }
    if (tails.high > 0) {
      note += std::string(tails.low > 0 ? " y" : "") + " ≥ " +
              std::to_string(distribution.lowest + static_cast<int64_t>(end)) + " (" +
              significantText(percentOf(cumulative[end], distribution.outcomes), kNoteDigits) +
              "%)";
    }
    svg += text(kWidth / 2, kTop / 2 + kLineHeight, "middle", note, " class=\"note\"");
  }

  svg += "<g fill=\"steelblue\">\n";
  const double share = slot >= kNarrowestGappedSlot ? kBarShare : 1;
  for (size_t k = first; k < end; ++k) {
    const mpq_class percent = percentOf(values[k], distribution.outcomes);
    const double y = yOf(nearestRatio(values[k], distribution.outcomes) * kPercentScale);
    const double x = xOf(static_cast<double>(k)) + slot * (1 - share) / 2;
    const int64_t total = distribution.lowest + static_cast<int64_t>(k);
    svg += "<rect class=\"bar\" x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" +
           number(slot * share) + "\" height=\"" + number(kTop + kPlotHeight - y) + "\"><title>" +
           std::to_string(total) + ": " + significantText(percent, kTipDigits) +
           "%</title></rect>\n";
  }
  svg += "</g>\n";

  // Axes, ticks and their labels.
  const std::string axisStyle = " stroke=\"black\" class=\"axis\"";
  svg += line(kLeft, kTop + kPlotHeight, kLeft + kPlotWidth, kTop + kPlotHeight, axisStyle);
  svg += line(kLeft, kTop, kLeft, kTop + kPlotHeight, axisStyle);
  for (double tick = 0; tick <= yMax + yStep / 2; tick += yStep) {
    svg += line(kLeft - kTickLength, yOf(tick), kLeft, yOf(tick), " stroke=\"black\"");
    svg += text(kLeft - 2 * kTickLength, yOf(tick) + kBaselineDrop, "end", number(tick) + "%");
  }
  const double xStep = std::max(1.0, niceStep(slots, kMostXTicks));
  const int64_t lowest = distribution.lowest + static_cast<int64_t>(first);
  const int64_t highestTotal = distribution.lowest + static_cast<int64_t>(end) - 1;
  const auto step = static_cast<int64_t>(xStep);
  for (int64_t total = lowest + ((step - lowest % step) % step); total <= highestTotal;
       total += step) {
    const double x = xOf(static_cast<double>(total - distribution.lowest) + kHalfSlot);
    svg += line(x, kTop + kPlotHeight, x, kTop + kPlotHeight + kTickLength, " stroke=\"black\"");
    svg += text(x, kTop + kPlotHeight + 4 * kTickLength, "middle", std::to_string(total));
  }
  svg += text(kLeft + kPlotWidth / 2, kTop + kPlotHeight + kAxisTitleDrop, "middle", "total");

  // The mean, a dashed line across the plot.
  const double mean = summary.mean.get_d();
  const double meanX = xOf(mean - static_cast<double>(distribution.lowest) + kHalfSlot);
  svg += line(meanX, kTop, meanX, kTop + kPlotHeight,
              " stroke=\"firebrick\" stroke-dasharray=\"6 4\" class=\"mean\"");
  svg += text(meanX + kTickLength, kTop + kLineHeight, "start",
              "media " + significantText(summary.mean, kSummaryDigits),
              " fill=\"firebrick\" class=\"mean\"");

  const std::vector<std::string> summaryLines =
      packItems(summaryItems(summary), " · ", static_cast<int>(kWidth / kSummaryCharacterWidth));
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
