/*
 * Labels a roll's figures in Spanish and packs such texts greedily, in their given order, into
 * lines of limited width. The overload in columns only supplies a measure and hands over to the
 * one that takes a measuring function, so both break lines by the same rule.
 */
#include "grafico/summary_text.h"

#include "grafico/decimal_text.h"
#include "grafico/glyphs.h"

namespace dados::grafico {

std::vector<std::string> summaryItems(const RollSummary& summary) {
  return {
      "media: " + significantText(summary.mean, kSummaryDigits),
      "desviación típica: " + significantText(standardDeviation(summary.variance), kSummaryDigits),
      "mínimo: " + std::to_string(summary.minimum),
      "máximo: " + std::to_string(summary.maximum),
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
    // A line's width is the sum of its parts' widths. The first item opens a line without being
    // measured, so no line starts with a separator.
    if (!lines.empty() && widthOf(lines.back()) + widthOf(separator) + widthOf(item) <= width) {
      lines.back() += separator + item;
    } else {
      lines.push_back(item);
    }
  }
  return lines;
}

}  // namespace dados::grafico
