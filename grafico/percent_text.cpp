#include "grafico/percent_text.h"

#include <algorithm>

#include "grafico/decimal_text.h"
#include "grafico/distribution.h"

namespace dados::grafico {
namespace {

constexpr int kBase = 10;

bool readsZero(const std::string& text) {
  return text.find_first_not_of("0.") == std::string::npos;
}

// Only a percentage that rounds up to 100 reads "100..." below 100: 10.0 reads "10.0".
bool readsWhole(const std::string& text) { return text.starts_with("100"); }

// The digits from the first that is not 0.
int significantDigits(const std::string& text) {
  int count = 0;
  bool started = false;
  for (const char c : text) {
    if (c < '0' || c > '9') continue;
    started = started || c != '0';
    if (started) ++count;
  }
  return count;
}

// 10^-decimals, below which a percentage reads "<" and that step.
mpq_class smallestShown() {
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), kBase, kSmallestDecimals);
  return mpq_class(1, power);
}

std::string belowSmallest() {
  return "<0." + std::string(static_cast<size_t>(kSmallestDecimals) - 1, '0') + "1";
}

std::string belowWhole(int decimals) {
  return decimals == 0 ? ">99" : ">99." + std::string(static_cast<size_t>(decimals), '9');
}

// `digits` significant digits of a percentage above 0, in fixed notation (from 10^-4 on, %g
// rules give it), or "<0.0001" below that.
std::string significantPercent(const mpq_class& percent, int digits) {
  return percent < smallestShown() ? belowSmallest() : significantText(percent, digits);
}

}  // namespace

std::string percentText(const mpq_class& percent, int decimals) {
  if (sgn(percent) == 0) return "0";
  if (percent == kPercentScale) return "100";
  const std::string fixed = fixedText(percent, decimals);
  if (readsWhole(fixed)) return belowWhole(decimals);
  if (readsZero(fixed)) return significantPercent(percent, kSmallDigits);
  return fixed;
}

std::string glancePercent(const mpq_class& percent, int digits) {
  if (sgn(percent) == 0) return "0";
  if (percent == kPercentScale) return "100";
  const std::string text = significantPercent(percent, digits);
  // Two of the digits are the whole percent's; with two in all, 100 has an exponent ("1e+02").
  const bool rounded = readsWhole(text) || text.find('e') != std::string::npos;
  return rounded ? belowWhole(digits - 2) : text;
}

int percentDecimals(const std::vector<mpq_class>& percents) {
  std::vector<mpq_class> sorted;
  for (const mpq_class& percent : percents) {
    if (sgn(percent) != 0 && percent != kPercentScale) sorted.push_back(percent);
  }
  if (sorted.empty()) return kFewestDecimals;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  // The highest percentage has the most significant digits at any number of decimals.
  int most = kFewestDecimals;
  while (most < kMostDecimals &&
         significantDigits(percentText(sorted.back(), most + 1)) <= kGlanceDigits) {
    ++most;
  }
  for (int decimals = kFewestDecimals; decimals < most; ++decimals) {
    bool apart = true;
    for (size_t i = 1; i < sorted.size() && apart; ++i) {
      apart = percentText(sorted[i - 1], decimals) != percentText(sorted[i], decimals);
    }
    if (apart) return decimals;
  }
  return most;
}

}  // namespace dados::grafico
