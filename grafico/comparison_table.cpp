/*
 * Writes a tab-separated text table that sets several rolls side by side. The rolls are first
 * brought onto one shared range of totals and their running sums are taken once, so a row only
 * looks up index k in each roll. Closing lines compare the first roll with each later one.
 */
#include "grafico/comparison_table.h"

#include "grafico/decimal_text.h"
#include "grafico/plain_table.h"
#include "grafico/summary_text.h"

namespace dados::grafico {
namespace {

constexpr std::string_view kSeparator = " · ";

std::string fractionText(const mpq_class& chance, int digits) {
  return significantText(chance, digits);
}

}  // namespace

std::string comparisonTable(const std::vector<ShownRoll>& rolls) {
  std::string table = "# ";
  for (size_t r = 0; r < rolls.size(); ++r) {
    if (r > 0) table += kSeparator;
    table += rolls[r].title;
    if (const std::optional<std::string> rest =
            restNote(rolls[r].distribution, kTableDigits, false)) {
      table += std::string(kSeparator) + *rest;
    }
  }
  table += "\n";
  // From here index k means the same total in every roll, so the first one's lowest and length
  // serve for all.
  const std::vector<Distribution> distributions = onCommonTotals(rolls);
  std::vector<std::vector<Count>> atLeast;
  std::vector<std::vector<Count>> atMost;
  for (const Distribution& distribution : distributions) {
    atLeast.push_back(waysAtLeast(distribution));
    atMost.push_back(waysAtMost(distribution));
  }
  const Distribution& first = distributions.front();
  for (size_t k = 0; k < first.ways.size(); ++k) {
    table += std::to_string(first.lowest + static_cast<int64_t>(k));
    for (size_t r = 0; r < distributions.size(); ++r) {
      const Count& outcomes = distributions[r].outcomes;
      table += '\t';
      // The fraction stays unreduced: significantText works on numerator and denominator as they
      // are, and reducing big counts in each cell is costly.
      table += significantText(mpq_class(distributions[r].ways[k], outcomes), kTableDigits);
      table += '\t';
      table += significantText(mpq_class(atLeast[r][k], outcomes), kTableDigits);
      table += '\t';
      table += significantText(mpq_class(atMost[r][k], outcomes), kTableDigits);
    }
    table += "\n";
  }
  for (size_t r = 1; r < rolls.size(); ++r) {
    const ComparisonChances chances =
        chancesOf(compareRolls(rolls[0].distribution, rolls[r].distribution));
    std::string line = "#";
    for (const std::string& item :
         comparisonItems(rolls[0].title, rolls[r].title, chances, fractionText, kTableDigits)) {
      // A size of 1 means that only "#" is there, so the first item gets a space and later ones
      // the separator.
      line += (line.size() > 1 ? std::string(kSeparator) : " ") + item;
    }
    table += line + "\n";
  }
  return table;
}

}  // namespace dados::grafico
