/*
 * Derives from a roll's terms the range of its totals, its notation and the reason it cannot be
 * counted, if there is one. Bounded terms and the constant add up to a Span; exploding dice have
 * no highest sum, so they are left out of it and join through a finite window of values. The range
 * functions assume a roll that rollLimitError accepts, since that is where exploding dice of mixed
 * signs are refused. Nothing is cached: each call walks the terms again.
 */
#include "grafico/roll.h"

#include <algorithm>
#include <map>

#include "grafico/exploding_die.h"

namespace dados::grafico {
namespace {

// The totals of the terms without exploding dice, the constant included.
struct Span {
  int64_t lowest;
  int64_t highest;
};

Span boundedSpan(const Roll& roll) {
  Span span{roll.constant, roll.constant};
  for (const DiceTerm& term : roll.terms) {
    if (term.rule == DiceRule::kExploding) continue;
    // Subtracting a term swaps its ends: for d6-d6+5 the lowest is 5+1-6 = 0 and the highest 5+6-1
    // = 10.
    span.lowest += term.subtracted ? -termHighest(term) : termLowest(term);
    span.highest += term.subtracted ? -termLowest(term) : termHighest(term);
  }
  return span;
}

int64_t explodingDice(const Roll& roll) {
  int64_t dice = 0;
  for (const DiceTerm& term : roll.terms) {
    if (term.rule == DiceRule::kExploding) dice += term.count;
  }
  return dice;
}

// The values the exploding dice are counted over, from their lowest sum on: as many as the rest
// needs, or one more than the totals leave room for.
int64_t explodingWindow(const Roll& roll, const Span& bounded) {
  // A window of w values over b bounded totals gives w + b - 1 totals, and highest - lowest is b -
  // 1, so this is the widest window that fits. With one plain d6 beside the exploding dice it is
  // kMaxTotals - 5.
  const int64_t room = kMaxTotals - (bounded.highest - bounded.lowest);
  // Here the bounded terms alone exceed kMaxTotals. Returning early also keeps a negative room
  // from wrapping to a huge size_t.
  if (room < 1) return 1;
  return static_cast<int64_t>(explodingReach(explodingGroups(roll), static_cast<size_t>(room)));
}

std::string ruleText(const DiceTerm& term) {
  const std::string parameter = std::to_string(term.parameter);
  switch (term.rule) {
    case DiceRule::kSum:
      return "";
    case DiceRule::kKeepHighest:
      return "k" + parameter;
    case DiceRule::kKeepLowest:
      return "kl" + parameter;
    case DiceRule::kDropLowest:
      return "d" + parameter;
    case DiceRule::kDropHighest:
      return "dh" + parameter;
    case DiceRule::kAtLeast:
      return ">=" + parameter;
    case DiceRule::kAtMost:
      return "<=" + parameter;
    case DiceRule::kExploding:
      return "!";
  }
  return "";
}

}  // namespace

// How many dice of the term count towards its result: 3 for both 4d6k3 and 5d6d2. Rules that
// discard nothing keep them all.
int64_t keptDice(const DiceTerm& term) {
  switch (term.rule) {
    case DiceRule::kKeepHighest:
    case DiceRule::kKeepLowest:
      return term.parameter;
    case DiceRule::kDropLowest:
    case DiceRule::kDropHighest:
      return term.count - term.parameter;
    default:
      return term.count;
  }
}

// Dropping the lowest dice is the same as keeping the highest, so both rules answer alike.
bool keepsHighest(const DiceTerm& term) {
  return term.rule == DiceRule::kKeepHighest || term.rule == DiceRule::kDropLowest;
}

bool keepsSome(const DiceTerm& term) {
  return keepsHighest(term) || term.rule == DiceRule::kKeepLowest ||
         term.rule == DiceRule::kDropHighest;
}

bool isPool(const DiceTerm& term) {
  return term.rule == DiceRule::kAtLeast || term.rule == DiceRule::kAtMost;
}

// How many faces of one die are a success: with d6, >=5 gives 6 - 5 + 1 = 2 and <=2 gives 2.
// Meaningful only for pools, as any other rule falls into the second case.
int64_t successFaces(const DiceTerm& term) {
  return term.rule == DiceRule::kAtLeast ? term.faces - term.parameter + 1 : term.parameter;
}

// A pool totals its successes, which may be none; otherwise each kept die shows at least 1.
int64_t termLowest(const DiceTerm& term) { return isPool(term) ? 0 : keptDice(term); }

// 4d6k3 reaches 3 * 6 = 18, while a pool of 4 dice reaches 4. For an exploding term this is no
// upper bound, which is why boundedSpan skips those.
int64_t termHighest(const DiceTerm& term) {
  return isPool(term) ? term.count : keptDice(term) * term.faces;
}

// Terms with equal faces are merged and come out by ascending faces: 2d6!+d4!+d6! gives one d4 and
// three d6. The sign is dropped; explodingSubtracted supplies it.
std::vector<DiceGroup> explodingGroups(const Roll& roll) {
  std::map<int64_t, int64_t> diceByFaces;
  for (const DiceTerm& term : roll.terms) {
    if (term.rule == DiceRule::kExploding) diceByFaces[term.faces] += term.count;
  }
  std::vector<DiceGroup> groups;
  for (const auto& [faces, dice] : diceByFaces) {
    groups.push_back(DiceGroup{static_cast<int>(faces), static_cast<int>(dice)});
  }
  return groups;
}

// One subtracted term speaks for all the exploding dice, because rollLimitError refuses a mix of
// signs.
bool explodingSubtracted(const Roll& roll) {
  return std::any_of(roll.terms.begin(), roll.terms.end(), [](const DiceTerm& term) {
    return term.rule == DiceRule::kExploding && term.subtracted;
  });
}

int64_t diceCount(const Roll& roll) {
  int64_t count = 0;
  for (const DiceTerm& term : roll.terms) count += term.count;
  return count;
}

int64_t lowestTotal(const Roll& roll) {
  const Span bounded = boundedSpan(roll);
  const int64_t exploding = explodingDice(roll);
  if (exploding == 0) return bounded.lowest;
  if (!explodingSubtracted(roll)) return bounded.lowest + exploding;
  // The smallest exploding sum is one per die, and the window goes window - 1 values beyond it.
  // Subtracted, that stretch runs downwards: one die with a window of 10 covers -1 to -10.
  return bounded.lowest - exploding - (explodingWindow(roll, bounded) - 1);
}

int64_t highestTotal(const Roll& roll) {
  const Span bounded = boundedSpan(roll);
  const int64_t exploding = explodingDice(roll);
  if (exploding == 0) return bounded.highest;
  if (explodingSubtracted(roll)) return bounded.highest - exploding;
  return bounded.highest + exploding + (explodingWindow(roll, bounded) - 1);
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
    text += ruleText(term);
  }
  // A negative constant brings its own sign from to_string, so only a positive one needs "+", and
  // only after a term.
  if (roll.constant > 0 && !text.empty()) text += "+";
  // A roll with neither terms nor constant still gives "0", not an empty text.
  if (roll.constant != 0 || text.empty()) text += std::to_string(roll.constant);
  return text;
}

std::optional<std::string> rollLimitError(const Roll& roll) {
  if (roll.terms.empty()) return "la tirada no tiene ningún dado";
  if (roll.constant < kMinConstant || roll.constant > kMaxConstant) {
    return "la constante " + std::to_string(roll.constant) + " no está entre " +
           std::to_string(kMinConstant) + " y " + std::to_string(kMaxConstant);
  }
  int64_t dice = 0;
  int sumTerms = 0;
  bool subtracted = false;
  for (const DiceTerm& term : roll.terms) {
    if (keepsSome(term) && term.count > kMaxKeepDice) {
      return "el grupo " + std::to_string(term.count) + "d" + std::to_string(term.faces) +
             ruleText(term) + " tiene " + std::to_string(term.count) +
             " dados; un grupo que guarda o quita dados tiene como mucho " +
             std::to_string(kMaxKeepDice);
    }
    // Only plain sums count towards the dice limit below; keep groups and exploding dice have
    // their own.
    if (term.rule != DiceRule::kSum) continue;
    dice += term.count;
    ++sumTerms;
    subtracted = subtracted || term.subtracted;
  }
  // The sums alone are the rolls of the two programs.
  const bool equalDice = sumTerms == 1 && !subtracted;
  // The larger limit needs a single added sum term: 2d6+3d6 has equal dice but two terms, so it is
  // held to the list limit.
  const int64_t maxDice = equalDice ? kMaxEqualDice : kMaxListDice;
  if (dice > maxDice) {
    return "la tirada tiene " + std::to_string(dice) + " dados; como mucho " +
           std::to_string(kMaxListDice) + " (" + std::to_string(kMaxEqualDice) +
           " si son todos iguales y se suman)";
  }
  const int64_t exploding = explodingDice(roll);
  if (exploding > kMaxExplodingDice) {
    return "la tirada tiene " + std::to_string(exploding) + " dados que explotan; como mucho " +
           std::to_string(kMaxExplodingDice);
  }
  const bool explodingAdded = std::any_of(roll.terms.begin(), roll.terms.end(), [](const auto& t) {
    return t.rule == DiceRule::kExploding && !t.subtracted;
  });
  // The window starts at one end of the exploding sum, but a difference of exploding dice is
  // unbounded both ways and has no such end.
  if (explodingAdded && explodingSubtracted(roll)) {
    return "no se cuentan a la vez dados que explotan sumados y restados";
  }
  // With at most 16,383 dice a sum, keep groups of at most 1,000, 100 exploding dice and faces
  // and pools below 2^32 (the notation's limit) nothing overflows.
  const Span bounded = boundedSpan(roll);
  const int64_t boundedTotals = bounded.highest - bounded.lowest + 1;
  // Bounded terms that are already too many fall through to the last check, whose message can give
  // their number.
  if (exploding > 0 && boundedTotals <= kMaxTotals) {
    // When the exploding dice need more than the room, the window is room + 1, which makes this
    // sum kMaxTotals + 1 and refuses the roll.
    if (explodingWindow(roll, bounded) + boundedTotals - 1 <= kMaxTotals) return std::nullopt;
    return "con los dados que explotan contados hasta que lo que queda baja de 1 entre " +
           std::to_string(static_cast<int64_t>(kRestDivisor)) + ", la tirada tiene más de " +
           std::to_string(kMaxTotals) + " totales posibles";
  }
  if (boundedTotals > kMaxTotals) {
    // This number leaves out the exploding dice, which can only add totals, hence "más de" when
    // there are some.
    return "la tirada tiene " + std::string(exploding > 0 ? "más de " : "") +
           std::to_string(boundedTotals) + " totales posibles; como mucho " +
           std::to_string(kMaxTotals);
  }
  return std::nullopt;
}

}  // namespace dados::grafico
