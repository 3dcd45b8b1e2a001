#include "grafico/summary_text.h"

#include "grafico/decimal_text.h"
#include "grafico/glyphs.h"

namespace dados::grafico {
namespace {

const std::string kNoEnd = "sin límite";

}  // namespace

std::vector<std::string> summaryItems(const RollSummary& summary) {
  return {
      "media: " + significantText(summary.mean, kSummaryDigits),
      "desviación típica: " + significantText(standardDeviation(summary.variance), kSummaryDigits),
      "mínimo: " + (summary.noMinimum ? kNoEnd : std::to_string(summary.minimum)),
      "máximo: " + (summary.noMaximum ? kNoEnd : std::to_string(summary.maximum)),
      "mediana: " + std::to_string(summary.median),
      "percentil 5: " + std::to_string(summary.percentile5),
      "percentil 95: " + std::to_string(summary.percentile95),
  };
}

std::vector<std::string> packItems(const std::vector<std::string>& items,
                                   const std::string& separator, int width) {
  return packItems(items, separator, width,
                   [](std::string_view text) { return static_cast<double>(displayWidth(text)); });
}

std::vector<std::string> packItems(const std::vector<std::string>& items,
                                   const std::string& separator, double width,
                                   const std::function<double(std::string_view)>& widthOf) {
  std::vector<std::string> lines;
  for (const std::string& item : items) {
    if (!lines.empty() && widthOf(lines.back()) + widthOf(separator) + widthOf(item) <= width) {
      lines.back() += separator + item;
    } else {
      lines.push_back(item);
    }
  }
  return lines;
}

std::optional<std::string> restNote(const Distribution& distribution, int digits, bool percent) {
  const bool above = sgn(distribution.above) != 0;
  if (!above && sgn(distribution.below) == 0) return std::nullopt;
  const int64_t end = above
                          ? distribution.lowest + static_cast<int64_t>(distribution.ways.size()) - 1
                          : distribution.lowest;
  const Count& rest = above ? distribution.above : distribution.below;
  const mpq_class chance =
      percent ? percentOf(rest, distribution.outcomes) : mpq_class(rest, distribution.outcomes);
  return std::string("resto sin contar, ") + (above ? "más de " : "menos de ") +
         std::to_string(end) + ": " + significantText(chance, digits) + (percent ? "%" : "");
}

}  // namespace dados::grafico
