#include "grafico/roll.h"

namespace dados::grafico {

int64_t diceCount(const Roll& roll) {
  int64_t count = 0;
  for (const DiceTerm& term : roll.terms) count += term.count;
  return count;
}

int64_t lowestTotal(const Roll& roll) {
  int64_t total = roll.constant;
  for (const DiceTerm& term : roll.terms) total += term.count * (term.subtracted ? -term.faces : 1);
  return total;
}

int64_t highestTotal(const Roll& roll) {
  int64_t total = roll.constant;
  for (const DiceTerm& term : roll.terms) total += term.count * (term.subtracted ? -1 : term.faces);
  return total;
}

int64_t totalsCount(const Roll& roll) { return highestTotal(roll) - lowestTotal(roll) + 1; }

std::string rollText(const Roll& roll) {
  std::string text;
  for (const DiceTerm& term : roll.terms) {
    if (term.subtracted) {
      text += "-";
    } else if (!text.empty()) {
      text += "+";
    }
    if (term.count != 1) text += std::to_string(term.count);
    text += 'd';
    text += std::to_string(term.faces);
  }
  if (roll.constant > 0 && !text.empty()) text += "+";
  if (roll.constant != 0 || text.empty()) text += std::to_string(roll.constant);
  return text;
}

std::optional<std::string> rollLimitError(const Roll& roll) {
  if (roll.terms.empty()) return "la tirada no tiene ningún dado";
  if (roll.constant < kMinConstant || roll.constant > kMaxConstant) {
    return "la constante " + std::to_string(roll.constant) + " no está entre " +
           std::to_string(kMinConstant) + " y " + std::to_string(kMaxConstant);
  }
  const bool equalDice = roll.terms.size() == 1 && !roll.terms[0].subtracted;
  const int64_t maxDice = equalDice ? kMaxEqualDice : kMaxListDice;
  const int64_t dice = diceCount(roll);
  if (dice > maxDice) {
    return "la tirada tiene " + std::to_string(dice) + " dados; como mucho " +
           std::to_string(kMaxListDice) + " (" + std::to_string(kMaxEqualDice) +
           " si son todos iguales y se suman)";
  }
  // With at most 16,383 dice and faces below 2^32 (the notation's limit) nothing overflows.
  if (totalsCount(roll) > kMaxTotals) {
    return "la tirada tiene " + std::to_string(totalsCount(roll)) +
           " totales posibles; como mucho " + std::to_string(kMaxTotals);
  }
  return std::nullopt;
}

}  // namespace dados::grafico
