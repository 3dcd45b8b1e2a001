#include "grafico/roll_comparison.h"

#include <algorithm>

namespace dados::grafico {
namespace {

// The counted outcomes of a distribution under a total, at most one, and so on, from sums of
// its ways up to each total.
class Cumulative {
 public:
  explicit Cumulative(const Distribution& distribution)
      : lowest_(distribution.lowest), before_(distribution.ways.size() + 1) {
    before_[0] = 0;
    for (size_t k = 0; k < distribution.ways.size(); ++k) {
      before_[k + 1] = before_[k] + distribution.ways[k];
    }
  }

  int64_t lowest() const { return lowest_; }
  int64_t highest() const { return lowest_ + static_cast<int64_t>(before_.size()) - 2; }
  // The counted outcomes whose total is under `total`.
  const Count& under(int64_t total) const {
    const int64_t k =
        std::clamp<int64_t>(total - lowest_, 0, static_cast<int64_t>(before_.size()) - 1);
    return before_[static_cast<size_t>(k)];
  }
  const Count& all() const { return before_.back(); }

 private:
  int64_t lowest_;
  std::vector<Count> before_;  // before_[k]: the outcomes whose total is under lowest + k
};

}  // namespace

Comparison compareRolls(const Distribution& first, const Distribution& second) {
  const Cumulative other(second);
  Comparison result{0, 0, 0, 0, first.outcomes * second.outcomes};
  Count sure;  // the outcomes of the second that one of the first is sure to pass, or meet
  Count unsure;
  for (size_t k = 0; k < first.ways.size(); ++k) {
    const Count& ways = first.ways[k];
    if (sgn(ways) == 0) continue;
    const int64_t total = first.lowest + static_cast<int64_t>(k);
    sure = other.under(total);
    if (total >= other.lowest()) sure += second.below;
    result.higher += ways * sure;
    if (total >= other.lowest() && total <= other.highest()) {
      result.equal += ways * second.ways[static_cast<size_t>(total - other.lowest())];
    }
    unsure = 0;
    if (total < other.lowest()) unsure += second.below;
    if (total > other.highest()) unsure += second.above;
    result.undecided += ways * unsure;
  }
  // The rest of the first: under its lowest total, or over its highest.
  const int64_t lowest = first.lowest;
  const int64_t highest = first.lowest + static_cast<int64_t>(first.ways.size()) - 1;
  result.undecided += first.below * (other.under(lowest) + second.below);
  result.higher += first.above * (other.under(highest + 1) + second.below);
  result.undecided += first.above * (other.all() - other.under(highest + 1) + second.above);
  result.lower = result.outcomes - result.higher - result.equal - result.undecided;
  return result;
}

}  // namespace dados::grafico
