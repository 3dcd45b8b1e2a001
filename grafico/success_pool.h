// A pool of equal dice that counts its successes: the dice that show a face of a chosen set (the
// target or more, or the target or less).
//
// Each die succeeds on s of its f faces, so j successes among n dice come in
// C(n, j) · s^j · (f - s)^(n - j) ways: each coefficient follows from the one before by one
// multiplication and one exact division by small numbers.
#pragma once

#include <cstdint>
#include <vector>

#include "counting/count.h"

namespace dados::grafico {

// Coefficient j: the outcomes of `dice` dice of `faces` faces with j successes, j = 0 .. dice,
// when `successes` of the faces count. REQUIRES: dice >= 1, 0 <= successes <= faces.
std::vector<Count> successCounts(int64_t dice, int64_t faces, int64_t successes);

}  // namespace dados::grafico
