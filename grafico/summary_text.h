// The figures that sum a roll up, as the short Spanish texts every output shows.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "grafico/distribution.h"

namespace dados::grafico {

// Significant digits of the mean and the standard deviation.
inline constexpr int kSummaryDigits = 12;

// "media: 10.5", "desviación típica: 2.95803989155", "mínimo: 3", "máximo: 18", "mediana: 10",
// "percentil 5: 6", "percentil 95: 15", in this order.
std::vector<std::string> summaryItems(const RollSummary& summary);

// The items joined with `separator` into lines of at most `width` columns (an item longer than
// that has a line of its own).
std::vector<std::string> packItems(const std::vector<std::string>& items,
                                   const std::string& separator, int width);
// The same, the widths measured by `widthOf` instead of in columns.
std::vector<std::string> packItems(const std::vector<std::string>& items,
                                   const std::string& separator, double width,
                                   const std::function<double(std::string_view)>& widthOf);

}  // namespace dados::grafico
