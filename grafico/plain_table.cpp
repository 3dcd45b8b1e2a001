#include "grafico/plain_table.h"

#include "grafico/decimal_text.h"
#include "grafico/summary_text.h"

namespace dados::grafico {

std::string plainTable(std::string_view title, const Distribution& distribution) {
  std::string table = "# " + std::string(title);
  if (const std::optional<std::string> rest = restNote(distribution, kTableDigits, false)) {
    table += " · " + *rest;
  }
  table += "\n";
  const std::vector<Count> atLeast = waysAtLeast(distribution);
  for (size_t k = 0; k < distribution.ways.size(); ++k) {
    table += std::to_string(distribution.lowest + static_cast<int64_t>(k)) + "\t" +
             significantText(mpq_class(distribution.ways[k], distribution.outcomes), kTableDigits) +
             "\t" + significantText(mpq_class(atLeast[k], distribution.outcomes), kTableDigits) +
             "\n";
  }
  return table;
}

}  // namespace dados::grafico
