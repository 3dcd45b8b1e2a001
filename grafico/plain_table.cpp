/*
 * Turns a distribution into tab-separated text, where index k of each way-count vector stands for
 * the total lowest + k.
 */
#include "grafico/plain_table.h"

#include "grafico/decimal_text.h"

namespace dados::grafico {

std::string plainTable(std::string_view title, const Distribution& distribution) {
  std::string table = "# " + std::string(title) + "\n";
  const std::vector<Count> atLeast = waysAtLeast(distribution);
  const std::vector<Count> atMost = waysAtMost(distribution);
  const auto addChance = [&](const Count& ways) {
    table += '\t';
    // Both counts are exact integers, so rounding happens only here: 6 ways of 36 give 0.166667.
    table += significantText(mpq_class(ways, distribution.outcomes), kTableDigits);
  };
  for (size_t k = 0; k < distribution.ways.size(); ++k) {
    table += std::to_string(distribution.lowest + static_cast<int64_t>(k));
    addChance(distribution.ways[k]);
    addChance(atLeast[k]);
    addChance(atMost[k]);
    table += '\n';
  }
  return table;
}

}  // namespace dados::grafico
