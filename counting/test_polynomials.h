// Reference polynomials for the counting tests: the plain schoolbook convolution of dice.
#pragma once

#include <vector>

#include "counting/count.h"
#include "counting/limb_polynomial.h"

namespace dados {

// Plain schoolbook product, the reference for every fast path.
inline std::vector<Count> plainProduct(const std::vector<Count>& a, const std::vector<Count>& b) {
  std::vector<Count> result(a.size() + b.size() - 1);
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < b.size(); ++j) result[i + j] += a[i] * b[j];
  }
  return result;
}

inline std::vector<Count> plainDice(const std::vector<DiceGroup>& groups) {
  std::vector<Count> result{Count(1)};
  for (const DiceGroup& group : groups) {
    for (int i = 0; i < group.dice; ++i) {
      result = plainProduct(result, std::vector<Count>(group.faces, Count(1)));
    }
  }
  return result;
}

}  // namespace dados
